#pragma once
// A six-degree-of-freedom joint between this object's Rigidbody and `connectedBody` (or the
// world when none): a trailer hitch, a hinge, a fixed weld. Each axis of the joint frame is
// locked (low == high), limited (low < high) or free (low > high). The joint frame sits at
// `anchor` with this object's axes: X is pitch, Y yaw, Z roll. Angular limits are read in
// `rotationOrder` (default "YXZ", the engine's Euler order); the middle axis of the order must
// stay within +-90 degrees.
//
// JSON (a hitch):
//   {"type": "ConfigurableJoint", "connectedBody": "Bike", "anchor": [0, 0.4, 1.6],
//    "angularLimitLow": [-35, -75, -30], "angularLimitHigh": [35, 75, 30]}
// Defaults: linear locked at 0, angular locked at 0 (a weld), connected anchor found from the
// bodies' poses when the joint is first built, connected bodies do not collide.
//
// Built at the step after both bodies exist; rebuilt (same frames) when either is rebuilt.
// Disabling the joint or either body's object removes it.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace th {

namespace bullet {
class PhysicsScene;
struct JointRecord;
} // namespace bullet

class Rigidbody;

class ConfigurableJoint final : public Behaviour {
public:
    Ref<Rigidbody> connectedBody;
    // Local to this object (scaled with it).
    Vector3 anchor{};
    // Local to the connected object; used when autoConfigureConnectedAnchor is off.
    Vector3 connectedAnchor{};
    bool autoConfigureConnectedAnchor = true;
    // Metres along the joint axes.
    Vector3 linearLimitLow{};
    Vector3 linearLimitHigh{};
    // Degrees about the joint axes (X pitch, Y yaw, Z roll).
    Vector3 angularLimitLow{};
    Vector3 angularLimitHigh{};
    std::string rotationOrder = "YXZ";
    bool enableCollision = false;

    // Applies changed fields at the next step (the frames found at the first build are kept).
    void Changed();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class bullet::PhysicsScene;
    bullet::JointRecord* record_ = nullptr;
};

} // namespace th
