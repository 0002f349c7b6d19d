#pragma once
// The cargo trailer: a child object of the bike with its own Rigidbody, colliders (bed, rails
// on three sides, open at the back, tongue) and two ray-cast wheels, held to the bike by a
// ConfigurableJoint on this object (the hitch: linear locked, angular limits of about +-35
// pitch, +-75 yaw, +-30 roll). The joint's connectedBody defaults to the nearest body above.
//
// Cargo: loose boxes with Rigidbody and BoxCollider placed as children of the trailer's
// transform, resting on the bed. Placing cargo on a moving trailer, give it the trailer's motion
// (Carry, or a Cargo behaviour on each item does it when it wakes), or it flies off. Which items
// are aboard is a question of place: OnBed tests a world point against the bed volume.
//
// JSON (content/resources/QuadBikes/Trailer.json, nested in each bike):
//   {"type": "Trailer", "bedFloor": "Trailer/Bed", "bedCenter": [0, 0.7, 0], "bedSize": [1, 0.4, 1.3],
//    "rollingResistance": 20, "parkingBrakeForce": 800, "suspension": {...}, "wheels": [...]}
// The wheels and suspension are read once, when the trailer wakes.
//
// Pitfalls: suspension values are per kg of the trailer's own mass, so cargo (separate bodies)
// presses it down; keep trailer plus cargo at or below the bike's mass or the hitch stretches.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "packages/vehicle/Wheels.h"

#include <vector>

namespace th {
class Collider;
class ConfigurableJoint;
class GameObject;
class Rigidbody;
} // namespace th

namespace th::vehicle {

class VehicleController;

class Trailer : public Behaviour {
public:
    Suspension suspension;
    std::vector<Wheel> wheels;
    // N per wheel, always on (bearings and tyres).
    float rollingResistance = 20;
    // N per wheel while the towing bike stands held (VehicleController::holding).
    float parkingBrakeForce = 800;
    // The bed's floor collider: cargo grips it with its friction times the cargo's own.
    Ref<Collider> bedFloor;
    // The space above the bed floor where cargo counts as aboard: a box local to this object.
    Vector3 bedCenter{0, 0.7f, 0};
    Vector3 bedSize{1.0f, 0.4f, 1.3f};

    Rigidbody* rigidbody() const { return rigidbody_.Get(); }
    ConfigurableJoint* hitch() const { return hitch_.Get(); }
    // The body the hitch holds on to (the bike), or null.
    Rigidbody* towingBody() const;
    // The bike towing it, or null.
    VehicleController* towedBy() const;
    int groundedWheels() const;

    bool OnBed(Vector3 world) const;
    // Bodies below this object whose centre of mass is on the bed.
    int CargoAboard() const;
    // kg: the trailer's body and the cargo aboard.
    float LoadedMass() const;
    // Gives every body in `cargo` (and its children) the trailer's velocity at the body's centre
    // of mass and the trailer's angular velocity.
    void Carry(GameObject& cargo) const;

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    Ref<Rigidbody> rigidbody_;
    Ref<ConfigurableJoint> hitch_;
    WheelSet wheelSet_;
    // The towing bike, and the body it was found on.
    mutable Ref<VehicleController> towedBy_;
    mutable Ref<Rigidbody> towSeen_;
};

} // namespace th::vehicle
