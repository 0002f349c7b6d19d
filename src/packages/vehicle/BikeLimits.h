#pragma once
// What a bike can do, worked out from its own components (VehicleController, its Rigidbody and
// its trailer's), for drivers that pace themselves to the bike they are on: a faster bike is
// driven faster, a grippier one through bends faster.

namespace th::vehicle {

class VehicleController;

struct BikeLimits {
    float topSpeedKmh = 50;
    // m/s^2 the tyres hold sideways before they slide: frictionSlip times g.
    float gripAccel = 11.8f;
    // m/s^2 full brakes slow the rig by, at most what the tyres hold.
    float brakeAccel = 11.8f;
    // m/s^2 full throttle pulls the rig away with on the level.
    float pullAccel = 3.2f;
    float rigKg = 470; // bike, trailer and cargoKg

    // The limits of `bike` towing its trailer with `cargoKg` aboard.
    static BikeLimits Of(const VehicleController& bike, float cargoKg);
};

} // namespace th::vehicle
