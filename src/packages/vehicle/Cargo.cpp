#include "packages/vehicle/Cargo.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/Trailer.h"

namespace th::vehicle {

Trailer* Cargo::trailer() const {
    GameObject* parent = gameObject().parent();
    return parent ? parent->GetComponentInParent<Trailer>() : nullptr;
}

bool Cargo::onBed() const {
    Trailer* t = trailer();
    auto* body = gameObject().GetComponent<Rigidbody>();
    return t && body && t->OnBed(body->worldCenterOfMass());
}

void Cargo::Awake() {
    if (Trailer* t = trailer()) t->Carry(gameObject());
}

void Cargo::FixedUpdate() {
    if (leftBed_ || onBed()) return;
    leftBed_ = true;
    if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetContinuousCollision(true);
}

} // namespace th::vehicle
