/*
 * Static front for game code that forwards queries and gravity to the one running PhysicsSystem
 * and keeps no state of its own.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsSystem.h"

#include <cassert>

namespace th {
namespace {

// The check exists only in builds with asserts enabled, so callers must make sure a system is
// alive first.
PhysicsSystem& Running() {
    assert(PhysicsSystem::Current() &&
           "No PhysicsSystem is running. Did you create one and add it to the engine?");
    return *PhysicsSystem::Current();
}

} // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, QueryTriggers triggers) {
    return Running().Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

Vector3 Physics::gravity() {
    return Running().gravity();
}
void Physics::SetGravity(Vector3 gravity) {
    Running().SetGravity(gravity);
}

} // namespace th
