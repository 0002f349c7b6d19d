#pragma once
// Drives a vehicle along a Route the way a careful player would: aims at a point a little ahead
// on the route, keeps to a speed that suits the bends ahead and the cargo, and brakes for them.
// It writes the vehicle's controls and turns its human inputs off while it drives.

#include "engine/core/Behaviour.h"
#include "packages/vehicle/Route.h"
#include "packages/vehicle/VehicleController.h"

namespace th::vehicle {

class Autopilot : public Behaviour {
public:
    Ref<VehicleController> vehicle; // default: the one on this object
    Ref<Route> route;               // default: Route::Current()
    float cruiseKmh = 20;           // on straights
    float cornerKmh = 12;           // through the sharpest bends
    float steerGain = 1.6f;

    void FixedUpdate() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    float TargetSpeedKmh(float progress) const;
};

} // namespace th::vehicle
