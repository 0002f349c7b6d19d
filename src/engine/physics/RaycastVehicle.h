#pragma once
// Ray-cast wheels under one Rigidbody: each wheel is a ray from its hard point straight down the
// body's local -Y, with a spring-damper suspension, a drive force, a brake and tyre friction
// that act on the body. Not a component: a vehicle behaviour owns one for its body, sets the
// wheels' steering, drive and brake, and calls Step from its FixedUpdate, once per fixed step
// (before the physics step, so the impulses move the body in that step).
//
// Axes are the body object's: X right, Y up, Z forward. Steering is in degrees about the body's
// up axis, positive turns the wheel to the right; drive pushes along the wheel's forward.
//
// Units and pitfalls:
//  - Suspension stiffness and damping are per kilogram of the body's mass (stiffness 35 on a
//    320 kg body sags about 7 cm): a heavier body with the same values rides the same; a load
//    that is a separate body (cargo) presses the wheels down further.
//  - Brake is a force in N per wheel; it only slows the wheel's roll and never pushes back. A
//    wheel with a drive force ignores its brake (Bullet's rule): clear one to use the other.
//  - Wheel rays skip the body itself, bodies passed to Ignore, triggers and colliders outside
//    layerMask, so a thin trigger over the road never reads as "no ground".
//  - Step brings the physics world up to date first (moves made from code count). It does
//    nothing while the body is kinematic, asleep, disabled or there is no PhysicsSystem: the
//    wheels then read as not grounded and keep their last pose. Wake the body on input.
//  - A body rebuilt by the physics (mass, colliders, kinematic switch) is picked up at the next
//    Step; the wheels' settings survive.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

#include <cstdint>
#include <memory>

namespace th {

class Collider;
class Rigidbody;

struct WheelSettings {
    // Top of the suspension travel, local to the body's object (scaled with it), metres.
    Vector3 hardPoint{};
    float radius = 0.3f;                // metres
    float suspensionRestLength = 0.25f; // metres from the hard point to the wheel centre, unloaded
    float maxSuspensionTravel = 0.25f;  // metres the wheel may move from rest either way
    float suspensionStiffness = 35;     // per kg of body mass
    float dampingCompression = 2.5f;    // per kg of body mass
    float dampingRelaxation = 3.5f;     // per kg of body mass
    float maxSuspensionForce = 6000;    // N
    // Grip: the tyre slides once its force passes frictionSlip times its load.
    float frictionSlip = 1.3f;
    // 0..1: how much of the side force's roll moment reaches the body (low keeps it upright).
    float rollInfluence = 0.15f;
};

// A wheel as the last Step left it.
struct WheelState {
    bool grounded = false;
    Vector3 contactPoint;           // world; meaningful only when grounded
    Vector3 contactNormal{0, 1, 0}; // world, unit
    Collider* ground = nullptr;     // what the ray hit; valid until the end of the frame
    float suspensionLength = 0;     // metres from the hard point to the wheel centre
    float suspensionForce = 0;      // N pushing the body up
    float rotation = 0;             // degrees rolled since the start (forward positive)
    float steering = 0;             // degrees
    // 1 while the tyre grips, falling towards 0 as it slides.
    float grip = 1;
};

class RaycastVehicle {
public:
    explicit RaycastVehicle(Rigidbody& body);
    ~RaycastVehicle();
    RaycastVehicle(const RaycastVehicle&) = delete;
    RaycastVehicle& operator=(const RaycastVehicle&) = delete;

    // Returns the new wheel's index (0, 1, ...).
    int AddWheel(const WheelSettings& settings);
    void SetWheelSettings(int wheel, const WheelSettings& settings);
    const WheelSettings& wheelSettings(int wheel) const;
    int wheelCount() const;

    void SetSteering(int wheel, float degrees);
    // N along the wheel's forward (negative drives backwards).
    void SetDriveForce(int wheel, float newtons);
    // N, 0 or more.
    void SetBrake(int wheel, float newtons);
    // The rays pass through this body (a towed trailer, the towing bike).
    void Ignore(Rigidbody& other);
    // Collider layers the rays can hit (Physics::Raycast's convention).
    uint32_t layerMask = Physics::kAllLayers;

    void Step(float dt);

    const WheelState& wheel(int index) const;
    int groundedWheels() const;
    // The wheel centre and its turn (steered and rolled), local to the body's object: where a
    // wheel model goes.
    Vector3 WheelLocalPosition(int index) const;
    Quaternion WheelLocalRotation(int index) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace th
