#pragma once
// What a collision callback (OnCollisionEnter/Stay/Exit) is told about the other side. Built by
// the physics after each fixed step and passed by reference for the duration of the call only:
// copy what you need. The pointers stay valid until the end of the frame (Destroy is deferred).

#include "engine/core/Math.h"

#include <vector>

namespace th {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;        // world, metres: midway between the two surfaces
    Vector3 normal;       // world, unit: from the other collider towards this one
    float separation = 0; // metres; negative while the two overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    // The other side's collider that touches (for a body made of several colliders, the one of
    // the first contact point).
    Collider* collider = nullptr;
    // The other side's body; null for a static collider.
    Rigidbody* rigidbody = nullptr;
    // The other body's object, or the other collider's object when it has no body.
    GameObject* gameObject = nullptr;
    // Other body's velocity minus this one's (m/s), both as they were before the step: the
    // solver has already removed the approach speed by the time the callback runs.
    Vector3 relativeVelocity;
    // Every touching point of the two bodies this step; empty for OnCollisionExit.
    std::vector<ContactPoint> contacts;

    float relativeSpeed() const { return relativeVelocity.Length(); }
};

} // namespace th
