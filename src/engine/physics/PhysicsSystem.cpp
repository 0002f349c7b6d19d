/*
 * Owns the physics scene and publishes itself through a single global pointer, which colliders and
 * joints look up when they are enabled. The engine's step and scene-switch calls, and the queries,
 * are forwarded to that scene.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/core/GameObject.h"
#include "engine/physics/bullet/PhysicsScene.h"

#include <cassert>

namespace th {
namespace {

PhysicsSystem* current = nullptr;

} // namespace

// Components enabled before this point found no current system and registered nowhere, so both
// scenes are walked here to pick them up. Without an engine the physics scene simply starts empty.
PhysicsSystem::PhysicsSystem() : scene_(std::make_unique<bullet::PhysicsScene>()) {
    assert(!current && "only one PhysicsSystem may run at a time");
    current = this;
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    for (GameObject* root : engine.persistentScene().RootObjects())
        scene_->AddExisting(*root);
    for (GameObject* root : engine.activeScene().RootObjects())
        scene_->AddExisting(*root);
}

// Leaves the engine first so no further step arrives. current stays set during ReleaseAll, so code
// that looks it up then still finds this system.
PhysicsSystem::~PhysicsSystem() {
    if (Engine::HasCurrent()) Engine::Current().RemoveSystem(this);
    scene_->ReleaseAll();
    scene_.reset();
    current = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() {
    return current;
}

void PhysicsSystem::FixedStep(float dt) {
    scene_->Step(dt);
}
void PhysicsSystem::SceneSwitched() {
    scene_->NewWorld();
}
Vector3 PhysicsSystem::gravity() const {
    return scene_->gravity();
}
void PhysicsSystem::SetGravity(Vector3 gravity) {
    scene_->SetGravity(gravity);
}
void PhysicsSystem::Sync() {
    scene_->Sync();
}

bool PhysicsSystem::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                            uint32_t layerMask, QueryTriggers triggers) {
    return scene_->Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

} // namespace th
