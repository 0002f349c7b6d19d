#pragma once
// The rigid-body simulation of the running engine, on Bullet. The app (or a test) creates one,
// after the Engine, and adds it: `PhysicsSystem physics; engine.AddSystem(&physics);`. At most
// one exists at a time; it removes itself from the engine when destroyed.
//
// Each fixed step (after every FixedUpdate) it:
//   1. brings the world up to date: bodies for colliders and rigidbodies enabled since the last
//      step (built here, so every collider of an object is in its compound), objects moved from
//      code (teleports), MovePosition/MoveRotation targets, joints;
//   2. steps Bullet once by the fixed step (0.02 s, one sub-step, no interpolation);
//   3. writes body poses back to their transforms;
//   4. reports trigger and then collision callbacks: every enter, then every stay, then every exit.
// Same scene, same calls, same order: same result, bit for bit.
//
// Callbacks: a pair is two "ends", a body with all its solid colliders, or one trigger or static
// collider; a crate of three boxes landing on the ground is one pair (one enter, one stay per
// step while touching, one exit). Each side's callbacks go to every Behaviour on its collider's
// object, enabled or not, and also on its body's object when that is another object. A trigger
// pair needs a Rigidbody on one side. Objects destroyed during the callbacks still get the rest
// of this step's callbacks (Destroy takes effect at the end of the frame); a collider disabled
// during them gets no more. Callbacks may change anything: the world is not stepping.
//
// Scenes: each scene switch gets a fresh Bullet world. Bodies of objects that survive loads
// (the persistent scene) are kept: rebuilt in the new world with their pose and velocity.

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

#include <memory>

namespace th {

namespace bullet {
class PhysicsScene;
}

class PhysicsSystem final : public EngineSystem {
public:
    // Registers the enabled physics components already in the current engine's scenes, if any.
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // Null when no physics runs.
    static PhysicsSystem* Current();

    void FixedStep(float dt) override;
    void SceneSwitched() override;

    Vector3 gravity() const;
    void SetGravity(Vector3 gravity);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                 QueryTriggers triggers);
    // Builds pending bodies and applies moves from code now instead of at the next step (for
    // a query right after a teleport).
    void Sync();

    bullet::PhysicsScene& scene() { return *scene_; }

private:
    std::unique_ptr<bullet::PhysicsScene> scene_;
};

} // namespace th
