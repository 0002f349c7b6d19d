#include "packages/vehicle/Cargo.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/Trailer.h"

#include <cmath>

namespace th::vehicle {

Trailer* Cargo::trailer() const {
    GameObject* parent = gameObject().parent();
    if (!(parentSeen_ == parent) || !parentSeen_) {
        parentSeen_ = parent;
        trailer_ = parent ? parent->GetComponentInParent<Trailer>() : nullptr;
    }
    return trailer_.Get();
}

bool Cargo::onBed() const {
    Trailer* t = trailer();
    return t && body_ && t->OnBed(body_->worldCenterOfMass());
}

void Cargo::Awake() {
    body_ = gameObject().GetComponent<Rigidbody>();
    collider_ = gameObject().GetComponentInChildren<Collider>(true);
    if (Trailer* t = trailer()) t->Carry(gameObject());
}

void Cargo::FixedUpdate() {
    held_ = false;
    // Built in code, the body or collider may have come after this component.
    if (!body_) body_ = gameObject().GetComponent<Rigidbody>();
    if (!collider_) collider_ = gameObject().GetComponentInChildren<Collider>(true);
    if (leftBed_ || !body_) return;
    Trailer* t = trailer();
    if (t && t->OnBed(body_->worldCenterOfMass())) {
        KeepToBed(*t, *body_);
        return;
    }
    leftBed_ = true;
    anchored_ = false;
    haveBedVelocity_ = false;
    body_->SetContinuousCollision(true);
}

void Cargo::KeepToBed(Trailer& trailer, Rigidbody& item) {
    bool wasHeld = anchored_;
    anchored_ = false;
    Rigidbody* body = &item;
    Collider* collider = collider_.Get();
    Rigidbody* bed = trailer.rigidbody();
    if (!collider || !bed || !trailer.bedFloor || body->isKinematic()) return;
    float dt = Time::FixedDeltaTime();
    Vector3 at = body->worldCenterOfMass();
    Vector3 bedVelocity = bed->GetPointVelocity(at);
    Vector3 bedAcceleration = haveBedVelocity_ ? (bedVelocity - bedVelocity_) / dt : Vector3::Zero();
    bedVelocity_ = bedVelocity;
    haveBedVelocity_ = true;

    Vector3 up = trailer.transform().up();
    Vector3 slip = body->velocity() - bedVelocity;
    // Sliding, tumbling or thrown up: the physics decides. (The bed's own wheels have just
    // lifted it by about g times the step, so a resting item lags it upwards by that much.)
    Vector3 across = slip - up * Vector3::Dot(slip, up);
    if (across.Length() > stickSpeed || std::fabs(Vector3::Dot(slip, up)) > 1) return;
    if ((body->angularVelocity() - bed->angularVelocity()).Length() > 1) return;

    // What friction has to give to carry the item with the bed, against what it can give.
    Vector3 pull = bedAcceleration - Physics::gravity();
    float pressing = Vector3::Dot(pull, up);
    Vector3 sideways = pull - up * pressing;
    float grip = collider->friction() * trailer.bedFloor->friction();
    if (pressing <= 0 || sideways.Length() > stickMargin * grip * pressing) return;

    // Moving with the bed, back towards where it came to rest on it (a step's velocity there
    // and back through a bend leaves a little drift), and given over the step the friction that
    // keeps it so, the bed getting the opposite push: the solver's own friction then has almost
    // nothing left to do, and so nothing to get wrong.
    Transform& bedFrame = trailer.transform();
    if (!wasHeld) anchor_ = bedFrame.InverseTransformPoint(at);
    anchored_ = true;
    Vector3 back = bedFrame.TransformPoint(anchor_) - at;
    back -= up * Vector3::Dot(back, up);
    body->SetVelocity(body->velocity() - across + back * (settleRate / dt));
    body->SetAngularVelocity(bed->angularVelocity());
    Vector3 friction = sideways * body->mass();
    body->AddForce(friction);
    bed->AddForceAtPosition(-friction, at);
    held_ = true;
}

void Cargo::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("stickSpeed", stickSpeed);
    f("stickMargin", stickMargin);
    f("settleRate", settleRate);
}

} // namespace th::vehicle
