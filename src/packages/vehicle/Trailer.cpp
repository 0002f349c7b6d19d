/*
 * Rolls a towed body on ray-cast wheels. Awake finds the body and the hitch, fills in the hitch's
 * far end if it is open, and builds the wheels. Each FixedUpdate then looks through the hitch for
 * the bike, brakes the wheels by whether that bike is held, and steps them; LateUpdate poses the
 * visuals. The cargo queries keep no list: they test the child bodies' positions afresh at each
 * call.
 */
#include "packages/vehicle/Trailer.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/VehicleController.h"

#include <cmath>

namespace th::vehicle {

Rigidbody* Trailer::towingBody() const {
    return hitch_ ? hitch_->connectedBody.Get() : nullptr;
}

// The component lookup is repeated only when the hitch's body changes or there is none. A body
// without a controller is remembered too, so one added to it later is not noticed.
VehicleController* Trailer::towedBy() const {
    Rigidbody* tow = towingBody();
    if (!(towSeen_ == tow) || !towSeen_) {
        towSeen_ = tow;
        towedBy_ = tow ? tow->gameObject().GetComponent<VehicleController>() : nullptr;
    }
    return towedBy_.Get();
}

int Trailer::groundedWheels() const {
    return wheelSet_.built() ? wheelSet_.vehicle().groundedWheels() : 0;
}

bool Trailer::OnBed(Vector3 world) const {
    // In local space the box turns with the trailer. With the default centre 0.7 and size 0.4,
    // local heights from 0.5 to 0.9 count.
    Vector3 d = transform().InverseTransformPoint(world) - bedCenter;
    return std::fabs(d.x) <= bedSize.x / 2 && std::fabs(d.y) <= bedSize.y / 2 &&
           std::fabs(d.z) <= bedSize.z / 2;
}

int Trailer::CargoAboard() const {
    int aboard = 0;
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>())
        if (body != rigidbody_.Get() && OnBed(body->worldCenterOfMass())) ++aboard;
    return aboard;
}

float Trailer::LoadedMass() const {
    float kg = rigidbody_ ? rigidbody_->mass() : 0.0f;
    // The trailer's own mass is already in the sum, so its body is skipped here.
    for (Rigidbody* body : gameObject().GetComponentsInChildren<Rigidbody>())
        if (body != rigidbody_.Get() && OnBed(body->worldCenterOfMass())) kg += body->mass();
    return kg;
}

void Trailer::Carry(GameObject& cargo) const {
    if (!rigidbody_) return;
    for (Rigidbody* body : cargo.GetComponentsInChildren<Rigidbody>(true)) {
        if (body == rigidbody_.Get()) continue;
        // Taken at each body's own centre of mass, because on a turning trailer the velocity
        // differs from place to place.
        body->SetVelocity(rigidbody_->GetPointVelocity(body->worldCenterOfMass()));
        body->SetAngularVelocity(rigidbody_->angularVelocity());
    }
}

void Trailer::Awake() {
    rigidbody_ = gameObject().GetComponent<Rigidbody>();
    hitch_ = gameObject().GetComponent<ConfigurableJoint>();
    if (!rigidbody_) {
        Log::Error("Trailer on " + gameObject().name() +
                   " needs a Rigidbody on its object; it will not roll");
        return;
    }
    // A connection that is already set is kept. The search starts at the parent so that it cannot
    // settle on the trailer's own body.
    if (hitch_ && !hitch_->connectedBody && gameObject().parent()) {
        hitch_->connectedBody = gameObject().parent()->GetComponentInParent<Rigidbody>();
        hitch_->Changed();
    }
    wheelSet_.Build(*rigidbody_, suspension, wheels);
    if (Rigidbody* tow = towingBody()) wheelSet_.vehicle().Ignore(*tow);
}

void Trailer::FixedUpdate() {
    if (!rigidbody_ || !wheelSet_.built()) return;
    RaycastVehicle& v = wheelSet_.vehicle();
    VehicleController* bike = towedBy();
    bool parked = bike && bike->holding();
    for (int i = 0; i < v.wheelCount(); ++i)
        v.SetBrake(i, parked ? parkingBrakeForce : rollingResistance);
    v.Step(Time::FixedDeltaTime());
    // Cargo rides as separate bodies, so the hold must count its mass on top of the trailer's.
    if (parked) wheelSet_.HoldOnSlope(*rigidbody_, LoadedMass(), Time::FixedDeltaTime());
}

void Trailer::LateUpdate() {
    wheelSet_.PlaceVisuals(transform(), wheels);
}

void Trailer::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("suspension", suspension);
    f("wheels", wheels);
    f("rollingResistance", rollingResistance);
    f("parkingBrakeForce", parkingBrakeForce);
    f("bedFloor", bedFloor);
    f("bedCenter", bedCenter);
    f("bedSize", bedSize);
}

} // namespace th::vehicle
