#include "packages/vehicle/TrafficLookout.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace th::vehicle {
namespace {
constexpr float kEyeHeight = 0.7f; // where the rays leave the bike, metres up
constexpr float kNose = 1.2f;      // metres ahead of the bike's centre they start
constexpr float kSide = 0.7f;      // metres either side of the middle ray

bool IsTraffic(const GameObject& go) {
    return go.CompareTag("Vehicle") || go.CompareTag("Human") || go.CompareTag("Player");
}
} // namespace

float TrafficAhead(const Transform& bike, float range) {
    Vector3 forward = bike.forward();
    forward.y = 0;
    if (forward.Length() < 0.1f) return -1;
    forward = forward.Normalized();
    Vector3 right{forward.z, 0, -forward.x};
    float nearest = -1;
    for (float side : {-kSide, 0.0f, kSide}) {
        Vector3 from = bike.position() + Vector3{0, kEyeHeight, 0} + right * side + forward * kNose;
        RaycastHit hit;
        if (!Physics::Raycast(from, forward, range, hit)) continue;
        const GameObject& go = hit.collider->gameObject();
        const GameObject& owner = hit.rigidbody ? hit.rigidbody->gameObject() : go;
        if (!IsTraffic(go) && !IsTraffic(owner)) continue;
        if (nearest < 0 || hit.distance < nearest) nearest = hit.distance;
    }
    return nearest;
}

} // namespace th::vehicle
