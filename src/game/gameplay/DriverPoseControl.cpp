/*
 * Finds the rider's rig on waking, hangs its pivots on the moving parts of the bike at start, and
 * from then on copies the targets' world poses into the animator on each IK pass. Because the
 * pivots ride with the bike, the targets need no updating of their own. Switching to a ragdoll and
 * back goes through one method that flips animator, colliders and bodies together; putting the
 * rider back on the bike builds on it, using the parent and local position saved on waking.
 */
#include "game/gameplay/DriverPoseControl.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace th {

Ref<DriverPoseControl> DriverPoseControl::instance;

namespace {

std::string Quoted(std::string_view name) {
    std::string out = "\"";
    out += name;
    out += '"';
    return out;
}

// The first child of the named pivot under DriverIK: a hand's or foot's target.
Transform* TargetUnder(Transform& driverIK, const char* pivot, std::string& missing) {
    // On failure `missing` receives the text for the warning; on success it is left untouched, so
    // the caller can read an empty string as "nothing missing".
    Transform* p = driverIK.Find(pivot);
    if (!p) {
        missing = "\"DriverIK\" has no child " + Quoted(pivot);
        return nullptr;
    }
    if (p->childCount() == 0) {
        missing = Quoted(pivot) + " has no target child";
        return nullptr;
    }
    return p->GetChild(0);
}

} // namespace

void DriverPoseControl::Awake() {
    instance = this;
    parent = transform().parent();
    // Saved before anything can detach the rider, since ResetDriver needs the original seat.
    position = transform().localPosition();
    std::string missing = FindRig();
    rigged_ = missing.empty();
    if (rigged_) return;
    Log::Warning("DriverPoseControl on " + Quoted(gameObject().name()) + ": " + missing +
                 "; the rider's hands and feet are not pinned");
    SetEnabled(false);
}

std::string DriverPoseControl::FindRig() {
    vehicle = gameObject().GetComponentInParent<vehicle::VehicleController>();
    if (!vehicle) return "no vehicle controller on it or above it";
    driverIK = vehicle->transform().Find("DriverIK");
    if (!driverIK) return Quoted(vehicle->gameObject().name()) + " has no child \"DriverIK\"";
    std::string missing;
    // Each lookup runs only if the one before it succeeded, so the message names the first absent
    // piece: with no LeftHandPivot, neither foot is looked up.
    rightHand = TargetUnder(*driverIK, "RightHandPivot", missing);
    if (rightHand) leftHand = TargetUnder(*driverIK, "LeftHandPivot", missing);
    if (leftHand) rightFoot = TargetUnder(*driverIK, "RightFootPivot", missing);
    if (rightFoot) leftFoot = TargetUnder(*driverIK, "LeftFootPivot", missing);
    if (!missing.empty()) return missing;
    // These may come back null without failing the rig; SetHint skips a null hint.
    rightElbow = driverIK->Find("RightElbow");
    leftElbow = driverIK->Find("LeftElbow");
    leftKnee = driverIK->Find("LeftKnee");
    rightKnee = driverIK->Find("RightKnee");
    animator = gameObject().GetComponent<Animator>();
    if (!animator) return "no Animator on it";
    return "";
}

void DriverPoseControl::Start() {
    // Keeping the world pose: the targets stay where the bike's rig put them.
    if (vehicle->steeringWheel) {
        // The target's parent is the pivot, so the whole pivot is moved and the target keeps its
        // place within it. The vehicle and the four targets are used unchecked here, which relies
        // on FindRig having found them all.
        rightHand->parent()->SetParent(vehicle->steeringWheel.Get());
        leftHand->parent()->SetParent(vehicle->steeringWheel.Get());
    } else {
        Log::Warning("DriverPoseControl on " + Quoted(gameObject().name()) + ": " +
                     Quoted(vehicle->gameObject().name()) +
                     " has no steering wheel; the hands do not turn with the bars");
    }
    rightFoot->parent()->SetParent(&vehicle->transform());
    leftFoot->parent()->SetParent(&vehicle->transform());
}

void DriverPoseControl::OnAnimatorIK(int) {
    if (!animator) return;
    SetIK(rightHand, IkGoal::RightHand);
    SetIK(leftHand, IkGoal::LeftHand);
    SetIK(rightFoot, IkGoal::RightFoot);
    SetIK(leftFoot, IkGoal::LeftFoot);
    SetHint(leftElbow, IkHint::LeftElbow);
    SetHint(rightElbow, IkHint::RightElbow);
    SetHint(leftKnee, IkHint::LeftKnee);
    SetHint(rightKnee, IkHint::RightKnee);
}

void DriverPoseControl::SetIK(const Ref<Transform>& target, IkGoal ikGoal) {
    if (!target) return;
    animator->SetIKPositionWeight(ikGoal, 1);
    animator->SetIKRotationWeight(ikGoal, 1);
    // Both values are in world space, so it does not matter that hands and feet hang under
    // different parents.
    animator->SetIKPosition(ikGoal, target->position());
    animator->SetIKRotation(ikGoal, target->rotation());
}

void DriverPoseControl::SetHint(const Ref<Transform>& hint, IkHint ikHint) {
    if (!hint) return;
    animator->SetIKHintPositionWeight(ikHint, 1);
    animator->SetIKHintPosition(ikHint, hint->position());
}

void DriverPoseControl::ActivateRagDoll(bool active) {
    // Looked up afresh because `animator` stays unset when FindRig returns early over another
    // missing piece.
    if (auto* a = gameObject().GetComponent<Animator>()) a->SetEnabled(active);
    for (Collider* c : gameObject().GetComponentsInChildren<Collider>())
        c->SetIsTrigger(active);
    // A rider falling off a moving bike keeps the bike's motion, or it would stop dead in the air.
    Rigidbody* bike = vehicle ? vehicle->rigidbody() : nullptr;
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>()) {
        body->SetIsKinematic(active);
        if (active || !bike) continue;
        // Sampled at each body's own centre of mass, so on a spinning bike the rider's parts leave
        // at different speeds. It runs after the body has stopped being kinematic.
        body->SetVelocity(bike->GetPointVelocity(body->worldCenterOfMass()));
        body->SetAngularVelocity(bike->angularVelocity());
    }
    // Happens in both directions, so a caller who wants the rider seated must attach it again
    // afterwards.
    transform().SetParent(nullptr);
    // A rider whose bike lacks the rig has nothing to pin: it stays off.
    SetEnabled(active && rigged_);
}

void DriverPoseControl::ResetDriver() {
    // Has to come first, as it clears the parent. The local position and rotation follow the
    // re-attachment because they are relative to that parent.
    ActivateRagDoll(true);
    transform().SetParent(parent.Get());
    transform().SetLocalPosition(position);
    transform().SetLocalRotation(Quaternion::Identity());
}

void DriverPoseControl::Reflect(Fields& f) {
    f.Handler("ActivateRagDoll", &DriverPoseControl::ActivateRagDoll);
    f.Handler("ResetDriver", &DriverPoseControl::ResetDriver);
}

} // namespace th
