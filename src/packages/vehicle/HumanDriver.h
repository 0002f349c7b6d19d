#pragma once
// Drives a vehicle along a Route as a keyboard player does, to measure how hard a mission is for
// one. Its keys are on or off, and it changes them every tapSeconds at most: it holds a steering
// key while the handlebars are turned less than the turn that takes it to a point of the route
// ahead (the arc through it) and lets go once they are, and taps the throttle to keep a speed.
// It acts on what it saw reactionTime seconds ago (a delay line on its view of the bike and the
// traffic; its own hands it knows at once), sees lookAhead metres of the way, holds
// the throttle down where nothing in sight needs slowing for, and brakes only for what it sees:
// a bend it guesses takes cornerAccel sideways, a log or ramp it takes at roughKmh (RoughGround),
// traffic in its way (TrafficLookout). It plans its braking at brakeGuess.
//
// It makes mistakes, drawn from its seed (the same seed on the same run gives the same keys):
// each stretch of the way it misjudges the speed of by up to `misjudge` as a share, either way;
// and about slipsPerMinute times a minute it over- or under-steers for slipSeconds (for a while
// it turns the wheels half as far again as it means to, or little more than half as far).
//
// Stuck (standing for stuckSeconds while it wants to go: against a tree, say), it backs off for
// backOffSeconds steering the other way, then goes on.
//
// It is one of the vehicle's human inputs (VehicleInput): the vehicle merges its keys with the
// others' as it does the keyboard's, so the vehicle needs humanInput on (it turns it on).

#include "engine/core/SeededRandom.h"
#include "packages/vehicle/RoughGround.h"
#include "packages/vehicle/Route.h"
#include "packages/vehicle/VehicleInput.h"

#include <deque>

namespace th::vehicle {

class HumanDriver : public VehicleInput {
public:
    // `vehicle` (VehicleInput) defaults to the one on this object.
    Ref<Route> route; // default: Route::Current()
    int seed = 1;
    float reactionTime = 0.3f; // seconds
    float lookAhead = 25;      // metres of the way ahead it sees
    float aimSeconds = 1.3f;   // it steers for the point of the route this far ahead (6 m at least)
    float steerDeadband = 1;   // degrees of wheel turn wanted that it lets be
    float tapSeconds = 0.05f;  // the shortest press of a key
    float cornerAccel = 2.0f;  // m/s^2
    float brakeGuess = 3.0f;   // m/s^2
    float roughKmh = 12;
    float roughHeight = 0.04f; // metres above the route that count as an obstacle on it
    float stopGap = 5;         // metres it means to stop short of traffic
    float misjudge = 0.35f;
    float slipsPerMinute = 3;
    float slipSeconds = 0.6f;
    float stuckSeconds = 2;
    float backOffSeconds = 1.5f;

    // The keys it holds now.
    const VehicleControls& keys() const { return keys_; }
    void Read(VehicleControls& controls) const override;

    void FixedUpdate() override;
    void Reflect(Fields& f) override;

private:
    // What it sees at one step: the bike's place, heading and speed, and the traffic ahead.
    struct Sight {
        Vector3 position, forward;
        float speed;   // m/s along its heading
        float traffic; // metres to traffic ahead, or negative
    };
    float WantedSpeed(const Sight& seen) const;
    // Degrees of wheel turn wanted, positive right.
    float SteerWanted(const Sight& seen) const;
    // How far off its guess of the speed for the stretch at `along` metres is: a factor.
    float Guess(float along) const;

    std::deque<Sight> seen_; // the last reactionTime seconds, oldest first
    RoughGround rough_;
    SeededRandom random_;
    bool started_ = false;
    float progress_ = 0;  // where along the route it believes the bike is (as it saw it)
    float wheelbase_ = 1; // metres between the bike's steered and its other wheels
    float sinceKeys_ = 0; // seconds since it last changed its mind about its keys
    float slip_ = 1;      // its steering's strength now: 1, or over or under while it slips
    float slipLeft_ = 0;  // seconds the slip lasts yet
    float stuck_ = 0;     // seconds it has stood while it wanted to go
    float backOff_ = 0;   // seconds of backing off left
    VehicleControls keys_;
};

} // namespace th::vehicle
