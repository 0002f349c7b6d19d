#pragma once
// A simulated body. Its colliders are those on its object and on descendants without a body of
// their own (a compound). JSON:
//   {"type": "Rigidbody", "mass": 320, "isKinematic": false, "useGravity": true, "drag": 0,
//    "angularDrag": 0.05, "continuousCollision": false, "canSleep": true,
//    "automaticCenterOfMass": true, "centerOfMass": [0, 0, 0]}
// (centerOfMass is used only with "automaticCenterOfMass": false.)
//
// Poses: the body's world pose is the truth for a dynamic body; after every step it is written
// to the transform (a body under a parent is simulated in world space and its local values are
// recomputed). Setting the transform from code teleports the body at the next step, keeping its
// velocity (zero it yourself for a restart); re-parenting keeps the world pose and does not
// disturb it. A kinematic body follows its transform: setting it teleports (no velocity), a
// moving parent or MovePosition/MoveRotation move it over the step (it gets the velocity and
// pushes what it meets).
//
// Before the body exists (disabled, inactive, or enabled this frame and no step run yet)
// velocities are stored and applied when it is built; forces need the body and build it first.
// Disabling the Rigidbody (or its object) takes the body out; its colliders become static or
// join a body above. Enabling it again starts from the stored velocity.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace th {

namespace bullet {
class PhysicsScene;
struct BodyRecord;
} // namespace bullet

enum class ForceMode {
    Force,          // N, over the next step
    Acceleration,   // m/s^2, over the next step, whatever the mass
    Impulse,        // N s, at once
    VelocityChange, // m/s, at once, whatever the mass
};

class Rigidbody final : public Behaviour {
public:
    // kg, above 0 (default 1).
    float mass() const { return mass_; }
    void SetMass(float kg);
    // World, m/s and rad/s. Setting wakes the body.
    Vector3 velocity() const;
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 velocity);

    // A kinematic body is moved by code only and pushes dynamic bodies without being pushed.
    // Toggling takes the body out of the world and puts it back at rest, so there is no jolt.
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool kinematic);
    // Per second: each step the velocity is divided by (1 + drag x 0.02). Defaults 0 and 0.05.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool use);
    // Sweeps the body's motion against solid colliders so it cannot pass through thin ones (a
    // heightfield) at speed. Costs every step the body moves fast; off by default.
    bool continuousCollision() const { return continuousCollision_; }
    void SetContinuousCollision(bool on);
    // False keeps the body awake for ever (a vehicle that must answer its throttle); a body that
    // never sleeps keeps what it touches awake too.
    bool canSleep() const { return canSleep_; }
    void SetCanSleep(bool can);

    // Local to the object, metres (not scaled). By default the volume-weighted centre of the
    // solid colliders; setting one turns automaticCenterOfMass off (inertia stays that of the
    // shapes about their own centre).
    Vector3 centerOfMass() const;
    void SetCenterOfMass(Vector3 local);
    bool automaticCenterOfMass() const { return automaticCenterOfMass_; }
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    // Torque in N m (world); modes as for forces.
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: also turns the body.
    void AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode = ForceMode::Force);
    // World velocity of a world point moving with the body (m/s).
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Kinematic: the object's world pose at the end of the next step (the body travels there and
    // gets the velocity). Dynamic: a teleport at the next step.
    void MovePosition(Vector3 worldPosition);
    void MoveRotation(Quaternion worldRotation);

    // Sleep stops the body (velocities zero) until something wakes it; ignored with canSleep off.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class bullet::PhysicsScene;
    void Changed(bool rebuild);

    float mass_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool isKinematic_ = false;
    bool useGravity_ = true;
    bool continuousCollision_ = false;
    bool canSleep_ = true;
    bool automaticCenterOfMass_ = true;
    Vector3 centerOfMass_{};
    Vector3 velocity_{};
    Vector3 angularVelocity_{};
    bullet::BodyRecord* record_ = nullptr;
};

} // namespace th
