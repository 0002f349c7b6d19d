#include "engine/anim/Animator.h"

#include "engine/anim/TwoBoneIk.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace th {
namespace {

std::vector<Animator*>& Enabled() {
    static std::vector<Animator*> enabled;
    return enabled;
}

// Which way a limb bends when neither a hint nor the base pose says, in the character's own
// axes, indexed like the limbs: knees forward, elbows back.
constexpr Vector3 kDefaultBend[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}, {0, 0, -1}};

} // namespace

void HumanoidLimb::Reflect(Fields& f) {
    f("upper", upper);
    f("lower", lower);
    f("end", end);
}

void Animator::SetIKPosition(IkGoal goal, Vector3 worldPosition) {
    goals_[size_t(goal)].position = worldPosition;
}

void Animator::SetIKPositionWeight(IkGoal goal, float weight) {
    goals_[size_t(goal)].positionWeight = Clamp01(weight);
}

void Animator::SetIKRotation(IkGoal goal, Quaternion worldRotation) {
    goals_[size_t(goal)].rotation = worldRotation.Normalized();
}

void Animator::SetIKRotationWeight(IkGoal goal, float weight) {
    goals_[size_t(goal)].rotationWeight = Clamp01(weight);
}

void Animator::SetIKHintPosition(IkHint hint, Vector3 worldPosition) {
    goals_[size_t(hint)].hint = worldPosition;
}

void Animator::SetIKHintPositionWeight(IkHint hint, float weight) {
    goals_[size_t(hint)].hintWeight = Clamp01(weight);
}

void Animator::IkPassAll() {
    // A behaviour's OnAnimatorIK may switch animators off (a rider turning into a ragdoll).
    std::vector<Ref<Animator>> animators(Enabled().begin(), Enabled().end());
    for (Ref<Animator>& a : animators)
        if (a && a->isActiveAndEnabled()) a->IkPass();
}

void Animator::Awake() {
    // The base pose: every bone below the character's own object, as built.
    std::vector<Transform*> pending{&transform()};
    while (!pending.empty()) {
        Transform* t = pending.back();
        pending.pop_back();
        for (int i = 0; i < t->childCount(); ++i) {
            Transform* child = t->GetChild(i);
            rest_.push_back({child, child->localPosition(), child->localRotation()});
            pending.push_back(child);
        }
    }
}

void Animator::OnEnable() {
    Enabled().push_back(this);
    for (RestPose& r : rest_) {
        if (!r.bone) continue;
        r.bone->SetLocalPosition(r.position);
        r.bone->SetLocalRotation(r.rotation);
    }
}

void Animator::OnDisable() {
    std::erase(Enabled(), this);
}

void Animator::Reflect(Fields& f) {
    f("leftLeg", leftLeg);
    f("rightLeg", rightLeg);
    f("leftArm", leftArm);
    f("rightArm", rightArm);
}

HumanoidLimb& Animator::Limb(int index) {
    HumanoidLimb* limbs[4] = {&leftLeg, &rightLeg, &leftArm, &rightArm};
    return *limbs[index];
}

void Animator::IkPass() {
    for (Behaviour* b : gameObject().GetComponents<Behaviour>())
        if (b != this && b->isActiveAndEnabled()) b->OnAnimatorIK(0);
    for (int i = 0; i < 4; ++i) {
        Solve(Limb(i), goals_[size_t(i)], kDefaultBend[i]);
        goals_[size_t(i)] = Goal{}; // goals count for one pass
    }
}

void Animator::Restore(const Transform* bone) {
    for (RestPose& r : rest_) {
        if (r.bone.Get() != bone) continue;
        r.bone->SetLocalPosition(r.position);
        r.bone->SetLocalRotation(r.rotation);
        return;
    }
}

void Animator::Solve(const HumanoidLimb& limb, const Goal& goal, Vector3 defaultBend) {
    if (!limb.upper || !limb.lower || !limb.end) return;
    Transform &upper = *limb.upper, &lower = *limb.lower, &end = *limb.end;
    Restore(&upper);
    Restore(&lower);
    Restore(&end);

    if (goal.positionWeight > 0) {
        TwoBoneChain chain{upper.position(), lower.position(), end.position()};
        // Without a hint the limb keeps the bend of the base pose.
        Vector3 bend = Vector3::Lerp(chain.mid, goal.hint, goal.hintWeight);
        Vector3 target = Vector3::Lerp(chain.end, goal.position, goal.positionWeight);
        TwoBonePose pose = SolveTwoBoneIk(chain, target, bend, transform().rotation() * defaultBend);
        upper.SetRotation(Quaternion::FromToRotation(chain.mid - chain.root, pose.mid - chain.root) *
                          upper.rotation());
        // The lower bone moved with the upper one; turn it from where it is now.
        Vector3 midNow = lower.position();
        lower.SetRotation(Quaternion::FromToRotation(end.position() - midNow, pose.end - midNow) *
                          lower.rotation());
    }
    if (goal.rotationWeight > 0)
        end.SetRotation(Quaternion::Slerp(end.rotation(), goal.rotation, goal.rotationWeight));
}

} // namespace th
