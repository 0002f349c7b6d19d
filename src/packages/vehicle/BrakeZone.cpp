/*
 * Passes targetSpeed to a bike when its body enters the trigger and again on each stay report,
 * keeping no state between calls.
 */
#include "packages/vehicle/BrakeZone.h"

#include "engine/core/Fields.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/VehicleController.h"

namespace th::vehicle {

void BrakeZone::Hold(Collider& other) const {
    Rigidbody* body = other.attachedRigidbody();
    // A collider with no body attached has no vehicle to look up.
    if (!body) return;
    if (auto* vehicle = body->gameObject().GetComponent<VehicleController>())
        vehicle->LimitSpeed(targetSpeed);
}

void BrakeZone::OnTriggerEnter(Collider& other) {
    Hold(other);
}

void BrakeZone::OnTriggerStay(Collider& other) {
    Hold(other);
}

void BrakeZone::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("targetSpeed", targetSpeed);
}

} // namespace th::vehicle
