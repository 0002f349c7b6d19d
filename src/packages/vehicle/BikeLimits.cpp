/*
 * Works out what the whole rig can do by dividing the bike's wheel forces by the summed mass of
 * bike, trailer and cargo.
 */
#include "packages/vehicle/BikeLimits.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/VehicleController.h"

#include <algorithm>

namespace th::vehicle {
namespace {
constexpr float kGravity = 9.81f;
}

BikeLimits BikeLimits::Of(const VehicleController& bike, float cargoKg) {
    BikeLimits limits;
    float kg = (bike.rigidbody() ? bike.rigidbody()->mass() : 0) + cargoKg;
    if (Trailer* trailer = bike.attachedTrailer())
        if (Rigidbody* body = trailer->gameObject().GetComponent<Rigidbody>()) kg += body->mass();
    // With no body found and no cargo the mass would be 0, and the divisions below need it
    // positive.
    kg = std::max(kg, 1.0f);
    int driven = 0;
    for (const Wheel& w : bike.wheels)
        driven += w.driven ? 1 : 0;
    limits.rigKg = kg;
    limits.topSpeedKmh = bike.topSpeedKmh;
    limits.gripAccel = bike.suspension.frictionSlip * kGravity;
    // Every wheel brakes, driven or not: 2 wheels at a brakeForce of 1000 on 500 kg give 4 m/s^2.
    limits.brakeAccel = std::min(limits.gripAccel, bike.brakeForce * float(bike.wheels.size()) / kg);
    limits.pullAccel = bike.engineForce * float(driven) / kg;
    return limits;
}

} // namespace th::vehicle
