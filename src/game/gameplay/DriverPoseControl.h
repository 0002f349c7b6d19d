#pragma once
// On the rider of each bike: keeps the hands on the handlebars and the feet on the footrests by
// IK, and turns the rider into a ragdoll and back.
//
// The bike carries the rig as direct children of its root (the object with the vehicle
// controller):
//   DriverIK/RightHandPivot/<target>  LeftHandPivot/<target>  RightFootPivot/<target>
//            LeftFootPivot/<target>   RightElbow  LeftElbow  LeftKnee  RightKnee (hints, optional)
// At start the hand pivots move under the steering-wheel transform (the hands turn with the bars)
// and the foot pivots under the bike's root. A rider with no vehicle controller above it, no
// Animator on it, or a bike missing a piece of the rig other than a hint logs a warning naming
// the piece, switches itself off and stays off; its limbs are not pinned.
//
// ActivateRagDoll(false): animator off, colliders solid, bodies simulated with the bike's velocity
// at their place, the rider off the bike. ActivateRagDoll(true): animated, colliders triggers,
// bodies kinematic, still off the bike. ResetDriver(): back on the bike at its load-time local
// position with no local rotation, animated. Both are open to scene event bindings.

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "packages/vehicle/VehicleController.h"

#include <string>

namespace th {

class DriverPoseControl : public Behaviour {
public:
    // The rider loaded last.
    static Ref<DriverPoseControl> instance;

    Ref<Animator> animator;
    Ref<vehicle::VehicleController> vehicle;
    Ref<Transform> driverIK;
    Ref<Transform> rightHand, leftHand;
    Ref<Transform> rightElbow, leftElbow;
    Ref<Transform> rightFoot, leftFoot;
    Ref<Transform> leftKnee, rightKnee;
    // The rider's local position and parent at load.
    Vector3 position;
    Ref<Transform> parent;

    void ActivateRagDoll(bool active);
    void ResetDriver();

    void Awake() override;
    void Start() override;
    void OnAnimatorIK(int layer) override;
    void Reflect(Fields& f) override;

private:
    // What the bike or the rider lacks for the rig, or "" when it is all there.
    std::string FindRig();
    void SetIK(const Ref<Transform>& target, IkGoal ikGoal);
    void SetHint(const Ref<Transform>& hint, IkHint ikHint);

    bool rigged_ = false;
};

} // namespace th
