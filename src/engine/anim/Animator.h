#pragma once
// A humanoid's animator (the rider on a bike). It holds the character in the pose its bones were
// built in, the base pose, and every frame, in the animate phase after the clips, runs an IK
// pass: each enabled behaviour on its object gets OnAnimatorIK(0) and may set goals and hints;
// then the animator puts each limb back in the base pose and bends it (TwoBoneIk) so that the
// hand or foot meets its goal, turned to the goal's rotation.
//
// JSON, each limb naming its three bones (the lower a child of the upper, the end of the lower):
//   {"type": "Animator",
//    "leftLeg": {"upper": "Rider/Hips/LeftUpperLeg", "lower": "Rider/Hips/LeftUpperLeg/LeftLowerLeg",
//                "end": "Rider/Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot"},
//    "rightLeg": {...}, "leftArm": {...}, "rightArm": {...}}
// A limb with a bone missing is left in the base pose.
//
// Goals and hints count for the pass of the frame they were set in: after each pass all weights
// are 0 again. Weights blend between the base pose (0) and the goal (1). Without a hint a limb
// bends the way the base pose bends it; one straight in the base pose bends its knee forward or
// its elbow back.
//
// Disabled, it leaves the bones alone (a ragdoll's bodies move them); enabled again, it puts the
// whole character back in the base pose at once.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <array>
#include <vector>

namespace th {

// The numbers are the limbs' indices below.
enum class IkGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };
enum class IkHint { LeftKnee = 0, RightKnee = 1, LeftElbow = 2, RightElbow = 3 };

struct HumanoidLimb {
    Ref<Transform> upper, lower, end;
    void Reflect(Fields& f);
};

class Animator final : public Behaviour {
public:
    HumanoidLimb leftLeg, rightLeg, leftArm, rightArm;

    // World positions and rotations; weights 0..1. Only meaningful inside OnAnimatorIK.
    void SetIKPosition(IkGoal goal, Vector3 worldPosition);
    void SetIKPositionWeight(IkGoal goal, float weight);
    void SetIKRotation(IkGoal goal, Quaternion worldRotation);
    void SetIKRotationWeight(IkGoal goal, float weight);
    void SetIKHintPosition(IkHint hint, Vector3 worldPosition);
    void SetIKHintPositionWeight(IkHint hint, float weight);

    // One IK pass for every enabled animator (AnimationSystem, after the clips).
    static void IkPassAll();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    struct Goal {
        Vector3 position;
        Quaternion rotation;
        float positionWeight = 0;
        float rotationWeight = 0;
        Vector3 hint;
        float hintWeight = 0;
    };
    struct RestPose {
        Ref<Transform> bone;
        Vector3 position;
        Quaternion rotation;
    };

    void IkPass();
    void Solve(const HumanoidLimb& limb, const Goal& goal, Vector3 defaultBend);
    void Restore(const Transform* bone);
    HumanoidLimb& Limb(int index);

    std::array<Goal, 4> goals_;
    std::vector<RestPose> rest_;
};

} // namespace th
