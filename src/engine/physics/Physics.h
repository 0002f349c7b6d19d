#pragma once
// Scene queries and world settings for game code. They reach the running PhysicsSystem; calling
// them without one is a programming error (assert).

#include "engine/core/Math.h"

#include <cstdint>

namespace th {

class Collider;
class Rigidbody;

// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;   // valid until the end of the frame
    Rigidbody* rigidbody = nullptr; // the collider's body; null for a static collider
    Vector3 point;                  // world, metres
    Vector3 normal;                 // world, unit, facing the ray's origin
    float distance = 0;             // metres from the origin along the ray
};

class Physics {
public:
    // Layers are Collider::layer() values 0..31; a mask has bit (1 << layer) set for each layer
    // it includes.
    static constexpr uint32_t kAllLayers = 0xffffffffu;

    // The nearest collider hit by the ray from `origin` along `direction` (need not be unit
    // length) within `maxDistance` metres (capped at 100 km). A ray that starts inside a convex
    // collider does not hit that collider. Sees colliders enabled earlier in this frame (they
    // are built first); objects moved from code since the last step are seen where the step
    // left them until the next step, or until PhysicsSystem::Sync().
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                        uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Ignore);

    // m/s^2; default (0, -9.81, 0).
    static Vector3 gravity();
    static void SetGravity(Vector3 gravity);
};

} // namespace th
