#pragma once
// Scaffolding for physics tests: an engine with a PhysicsSystem, a behaviour that writes every
// contact callback to the shared trace, and builders for boxes.

#include "EngineFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

#include <string>
#include <vector>

namespace th::test {

// Writes "label.Event:OtherObject" lines to Trace() and keeps a copy of each Collision.
class ContactProbe : public Behaviour {
public:
    std::string label; // defaults to the object's name
    std::vector<Collision> collisions;

    void Reflect(Fields& f) override { f("label", label); }
    void OnTriggerEnter(Collider& other) override { Record("TriggerEnter", other.gameObject().name()); }
    void OnTriggerStay(Collider& other) override { Record("TriggerStay", other.gameObject().name()); }
    void OnTriggerExit(Collider& other) override { Record("TriggerExit", other.gameObject().name()); }
    void OnCollisionEnter(const Collision& c) override { Keep("CollisionEnter", c); }
    void OnCollisionStay(const Collision& c) override { Keep("CollisionStay", c); }
    void OnCollisionExit(const Collision& c) override { Keep("CollisionExit", c); }

private:
    void Keep(const char* event, const Collision& c) {
        collisions.push_back(c);
        Record(event, c.gameObject->name());
    }
    void Record(const char* event, const std::string& other) {
        Trace().push_back((label.empty() ? gameObject().name() : label) + "." + event + ":" + other);
    }
};

class PhysicsTest : public EngineTest {
public:
    PhysicsTest() {
        engine->registry().Add<ContactProbe>("ContactProbe");
        engine->AddSystem(&physics);
    }

    // Frames of exactly one fixed step each.
    void Frames(int n) { Step(n, 0.02); }

    // A box; static when mass is 0. Colliders come before the body, as a scene file would order them.
    GameObject* Box(const std::string& name, Vector3 position, Vector3 size, float mass,
                    Transform* parent = nullptr) {
        GameObject* go = engine->CreateObject(name, parent);
        go->transform().SetPosition(position);
        go->AddComponent<BoxCollider>()->SetSize(size);
        if (mass > 0) go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    GameObject* Trigger(const std::string& name, Vector3 position, Vector3 size) {
        GameObject* go = Box(name, position, size, 0);
        go->GetComponent<BoxCollider>()->SetIsTrigger(true);
        return go;
    }
    // Static ground whose top face is at y = 0.
    GameObject* Ground() { return Box("Ground", {0, -0.5f, 0}, {40, 1, 40}, 0); }

    static ContactProbe* Listen(GameObject* go) { return go->AddComponent<ContactProbe>(); }

    PhysicsSystem physics;
};

} // namespace th::test
