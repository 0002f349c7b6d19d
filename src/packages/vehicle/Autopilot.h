#pragma once
// Drives a vehicle along a Route the way a careful player would: it steers for a point a little
// ahead on the route (further ahead the faster it goes), plans its speed from the bends and the
// downhill slopes ahead so the cargo stays on the bed, and brakes for traffic in its way.
// It writes the vehicle's controls and turns its human inputs off while it drives.
//
// Speed plan: every couple of metres over the next planAheadMetres, the route's curvature gives
// the speed at which the sideways pull is lateralAccel, and its downhill grade takes off
// downhillSlowdown km/h per percent. The speed wanted now is the lowest of those after braking
// at brakeAccel over the distance to each; the throttle is limited so that the pull forward
// stays under driveAccel for the bike, its trailer and a typical load.
// Pace: at its first step on a bike it sets cruiseKmh, lateralAccel, brakeAccel and driveAccel
// from the bike's own limits (BikeLimits): shares of its top speed, its tyres' grip, its brakes
// and its pull (PaceTo), so a faster, grippier bike is driven faster. Set them after that, or
// drive no bike, and they stay as set.
// Rough ground: where something stands out of the route's surface by more than roughHeight (a
// log, a ramp, a step at a bridge; see RoughGround) it keeps to roughKmh from a few metres
// before until its trailer is over it.
// Traffic: it stops before traffic ahead (TrafficLookout) within the stopping distance plus
// stopGap.
// Crossing traffic: a traffic agent (TrafficAgent) whose way crosses the route ahead at more
// than 30 degrees, and that is due there within crossingHorizon seconds while the bike or its
// trailer would be on it, is waited for: braking at brakeAccel, the bike stands short of the
// whole crossing (every lane of it), clear of the agents' ways by crossingClearance and more.
// Found too late to stop at hardBrakeAccel (which the cargo still tolerates), or already in the
// way of one that comes first, it goes on across rather than stand in a car's way.

#include "engine/core/Behaviour.h"
#include "packages/vehicle/BikeLimits.h"
#include "packages/vehicle/RoughGround.h"
#include "packages/vehicle/Route.h"
#include "packages/vehicle/VehicleController.h"

namespace th::vehicle {

class Autopilot : public Behaviour {
public:
    Ref<VehicleController> vehicle; // default: the one on this object
    Ref<Route> route;               // default: Route::Current()
    // The pace it plans with, until PaceTo sets it from the bike it drives.
    float cruiseKmh = 24;      // never faster than this
    float lateralAccel = 1.0f; // m/s^2 in bends
    float brakeAccel = 1.2f;   // m/s^2 it plans to slow at
    float driveAccel = 1.4f;   // m/s^2 it pulls away with at most
    float roughKmh = 6;        // over rough ground
    // Shares of the bike's limits PaceTo takes: its top speed (for cruising, and over rough
    // ground), what its tyres hold sideways, its full braking and its full pull with a typical
    // load on the trailer.
    float topSpeedShare = 0.85f;
    float roughShare = 0.18f;
    float gripShare = 0.15f;
    float brakeShare = 0.2f;
    float pullShare = 0.55f;
    float downhillSlowdown = 1.0f;  // km/h per percent of downhill grade
    float minimumKmh = 6;           // the slowest it plans on the way (not at the finish or for traffic)
    float planAheadMetres = 45;
    float steerGain = 1.6f;
    float stopGap = 4;         // metres kept to traffic ahead
    float roughHeight = 0.04f; // metres above the route that count as an obstacle on it
    float crossingClearance = 3; // metres between the route and a crossing agent's way that count
    float crossingHorizon = 8;   // seconds ahead it predicts crossing traffic
    float hardBrakeAccel = 2.5f; // m/s^2 the most it brakes to wait at a crossing

    // The speed it wants at `progress` metres along the route, km/h (traffic aside).
    float PlannedKmh(float progress) const;
    // Sets the pace from a bike's limits (the shares above).
    void PaceTo(const BikeLimits& bike);
    // Metres along the route from where it is to where it must stand to let crossing traffic
    // by, or a negative number; `speedMs` is its speed now.
    float CrossingAhead(float speedMs) const;

    void FixedUpdate() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    float LimitAt(float distance) const;

    float progress_ = 0;
    float stalled_ = 0; // seconds standing while it wants to go
    float load_ = 0;    // kg of the rig it pulls away with (bike, trailer, a typical load)
    bool paced_ = false;
    RoughGround rough_;
};

} // namespace th::vehicle
