#pragma once
// Scaffolding for vehicle tests: an engine with physics, the package's components and the real
// bike prefabs, a device Input, and builders for terrain, bikes, cargo and triggers.

#include "EngineFixture.h"

#include "engine/core/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "packages/PackageComponents.h"
#include "packages/vehicle/Cargo.h"
#include "packages/vehicle/Route.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleSettings.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace th::test {

// The repository's content folder (CTest sets TRAILHAUL_CONTENT; a direct run uses the source tree's).
inline std::filesystem::path RealContent() {
    if (const char* env = std::getenv("TRAILHAUL_CONTENT"); env && *env) return env;
#ifdef TRAILHAUL_SOURCE_CONTENT
    return TRAILHAUL_SOURCE_CONTENT;
#else
    return std::filesystem::path(__FILE__).parent_path() / "../../../content";
#endif
}

// Remembers which bodies touched a trigger, latched.
class TriggerLog : public Behaviour {
public:
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider& other) override {
        Rigidbody* body = other.attachedRigidbody();
        entered.push_back(body ? body->gameObject().name() : other.gameObject().name());
    }
    bool Saw(const std::string& name) const {
        for (auto& e : entered)
            if (e == name) return true;
        return false;
    }
};

class VehicleTest : public EngineTest {
public:
    static constexpr float kCargoSize = 0.3f;
    static constexpr float kCargoMass = 12;

    VehicleTest() {
        WriteScene("Empty", R"({"objects": []})");
        RegisterPackageComponents(engine->registry());
        engine->AddSystem(&physics);
        CopyBikePrefabs();
        vehicle::VehicleSettings::Instance()->Reset();
    }
    ~VehicleTest() override { vehicle::VehicleSettings::Instance()->Reset(); }

    // The game adds its own behaviours (finish detection, say) to the bike prefabs; the vehicle
    // is judged here without them, so components this layer does not know are left out.
    void CopyBikePrefabs() {
        std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& node) {
            if (node.contains("components")) {
                auto& list = node["components"];
                for (size_t i = list.size(); i-- > 0;)
                    if (!engine->registry().Has(list[i].value("type", ""))) list.erase(i);
            }
            if (node.contains("children"))
                for (auto& child : node["children"])
                    strip(child);
        };
        for (const auto& file : std::filesystem::directory_iterator(RealContent() / "resources/QuadBikes")) {
            std::ifstream in(file.path());
            nlohmann::json prefab = nlohmann::json::parse(in);
            strip(prefab);
            WriteResource("QuadBikes/" + file.path().stem().string(), prefab.dump());
        }
    }

    // Frames of exactly one fixed step each.
    void Frames(int n) { Step(n, 0.02); }
    void Seconds(float s) { Frames(int(std::lround(s / 0.02f))); }

    // A static heightfield with its corner at `corner`, heights from height(x, z) in world metres
    // relative to the corner.
    GameObject* Terrain(Vector3 corner, int samples, float cell,
                        const std::function<float(float, float)>& height) {
        GameObject* go = engine->CreateObject("Ground");
        go->transform().SetPosition(corner);
        std::vector<float> h(size_t(samples) * size_t(samples));
        for (int z = 0; z < samples; ++z)
            for (int x = 0; x < samples; ++x)
                h[size_t(z) * size_t(samples) + size_t(x)] = height(x * cell, z * cell);
        auto* terrain = go->AddComponent<TerrainCollider>();
        terrain->SetCellSize(cell);
        terrain->SetHeights(samples, samples, std::move(h));
        terrain->SetFriction(0.9f);
        return go;
    }
    // Flat ground at y = 0 over size x size metres around the origin.
    GameObject* Flat(float size = 600) {
        int samples = int(size / 10) + 1;
        return Terrain({-size / 2, 0, -size / 2}, samples, 10, [](float, float) { return 0.0f; });
    }

    // An instance of QuadBikes/QuadBike_<n> at a place and heading (degrees about Y).
    vehicle::VehicleController* Bike(int n, Vector3 at, float yaw = 0) {
        GameObject* go = engine->Instantiate(engine->LoadResource("QuadBikes/QuadBike_" + std::to_string(n)));
        EXPECT_NE(go, nullptr);
        if (!go) return nullptr;
        go->transform().SetPositionAndRotation(at, Quaternion::Euler({0, yaw, 0}));
        auto* bike = go->GetComponent<vehicle::VehicleController>();
        bike->humanInput = false;
        return bike;
    }

    // Five 12 kg boxes on the trailer's bed, two rows of two and one behind, each with Cargo.
    std::vector<GameObject*> LoadCargo(vehicle::Trailer& trailer, int count = 5) {
        static const Vector3 slots[] = {
            {-0.2f, 0, 0.4f}, {0.2f, 0, 0.4f}, {-0.2f, 0, 0}, {0.2f, 0, 0}, {0, 0, -0.4f}};
        float floorTop = 0.5f;
        std::vector<GameObject*> boxes;
        for (int i = 0; i < count && i < 5; ++i) {
            GameObject* box = engine->CreateObject("Cargo" + std::to_string(i), &trailer.transform());
            box->transform().SetLocalPosition(slots[i] + Vector3{0, floorTop + kCargoSize / 2 + 0.002f, 0});
            box->transform().SetLocalRotation({});
            auto* collider = box->AddComponent<BoxCollider>();
            collider->SetSize(Vector3::One() * kCargoSize);
            collider->SetFriction(0.6f);
            box->AddComponent<Rigidbody>()->SetMass(kCargoMass);
            box->AddComponent<vehicle::Cargo>();
            boxes.push_back(box);
        }
        return boxes;
    }

    // A static trigger box that logs what enters it.
    TriggerLog* TriggerBox(const std::string& name, Vector3 at, Vector3 size) {
        GameObject* go = engine->CreateObject(name);
        go->transform().SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go->AddComponent<TriggerLog>();
    }

    // A route through `points`, as content lays one out: waypoints as children, then the Route.
    vehicle::Route* MakeRoute(const std::vector<Vector3>& points) {
        GameObject* go = engine->CreateObject("Route");
        for (size_t i = 0; i < points.size(); ++i)
            engine->CreateObject(std::to_string(i), &go->transform())->transform().SetPosition(points[i]);
        return go->AddComponent<vehicle::Route>();
    }
    // Straight north from the origin for `metres`, a point every 4 m; `bend` turns it right by
    // that many degrees at `bendAt` metres; `grade` is rise over run.
    static std::vector<Vector3> Line(float metres, float bendAt = 1e9f, float bend = 0, float grade = 0) {
        std::vector<Vector3> out;
        Vector3 at{0, 0, 0};
        float heading = 0;
        for (float s = 0; s <= metres; s += 4) {
            out.push_back(at);
            if (s >= bendAt && s < bendAt + 4) heading += bend * kDegToRad;
            at = at + Vector3{std::sin(heading) * 4, grade * 4, std::cos(heading) * 4};
        }
        return out;
    }

    // Lets a placed bike settle on its wheels.
    void Settle() { Seconds(1.5f); }

    // Holds about `kmh` with the throttle (at most maxThrottle) for `seconds`, steering as
    // given; calls `each` after every step when set.
    void Cruise(vehicle::VehicleController& bike, float kmh, float seconds, float steer = 0,
                const std::function<void()>& each = nullptr, float maxThrottle = 1) {
        for (int i = 0; i < int(std::lround(seconds / 0.02f)); ++i) {
            float error = kmh - bike.speedKmh();
            bike.controls().throttle = Clamp(error * 0.08f, 0.0f, maxThrottle);
            bike.controls().brake = error < -3 ? Clamp01(-error * 0.05f) : 0.0f;
            bike.controls().steer = steer;
            Frames(1);
            if (each) each();
        }
    }

    Input input;
    PhysicsSystem physics;
};

} // namespace th::test
