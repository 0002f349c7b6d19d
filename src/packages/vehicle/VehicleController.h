#pragma once
// The player's quad bike: on the bike's root object, next to its Rigidbody and colliders. Each
// fixed step it reads controls() (merged from the enabled human inputs while humanInput is on,
// see VehicleInput.h), turns them into steering, drive and brakes on its ray-cast wheels
// (engine/physics/RaycastVehicle.h) and steps them. The towed trailer is a child object with its
// own body and Trailer behaviour, held on by a ConfigurableJoint hitch.
//
// Driving rules:
//  - Throttle drives the driven wheels with engineForce each (times the throttle), fading to
//    nothing over the last topSpeedFade of topSpeedKmh. The throttle follows the pedal up at
//    throttleRate per second (a pressed key does not jerk the cargo) and drops at once.
//  - Brake slows a bike moving forwards; below holdSpeedKmh or rolling backwards it reverses
//    with reverseForce up to reverseSpeedKmh. Throttle while rolling backwards brakes first.
//  - Handbrake brakes the wheels marked handbrake with handbrakeForce and cuts their drive.
//  - No pedal: rollingResistance on every wheel; once the bike is below holdSpeedKmh the full
//    brake holds it until throttle or brake is pressed with the engine running (no creeping
//    down slopes, no rolling off a spawn, no drifting with the engine off).
//  - Steering turns the steered wheels up to maxSteerAngle and moves at steerSpeed degrees per
//    second; both shrink to highSpeedSteering of that at top speed.
//  - A stopped engine (ToggleEngine, StopEngine) gives no drive; brakes still work.
//  - LimitSpeed (BrakeZone) caps the speed for the next fixed step: no drive above it and the
//    brakes ramp in over limitBrakeRamp km/h above it.
//
// Tuning lives in the prefab (content/resources/QuadBikes/QuadBike_N.json), for example:
//   {"type": "VehicleController", "engineForce": 420, "topSpeedKmh": 58, "maxSteerAngle": 28,
//    "suspension": {...}, "wheels": [...], "steeringWheel": "QuadBike_1/Handlebars",
//    "trailer": "QuadBike_1/Trailer"}
// The wheels and suspension are read once, when the bike wakes; the other fields count at every
// step. The engine calls the lifecycle; the game calls the rest.
// Pitfalls: keep the body's canSleep off (a sleeping body ignores throttle; the controller also
// wakes it on input). Zeroing the velocities from code (a finish) is safe: the wheels act before
// the step, so the bike settles instead of sinking. Zero the cargo's too, or it keeps going and
// leaves the bed over the front rail. Full throttle on a laden rig should stay under about
// 0.4 g (engineForce x 4 / (bike + trailer + cargo) kg): past the cargo's grip it slides out of
// the open back.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/VehicleControls.h"
#include "packages/vehicle/Wheels.h"

#include <limits>
#include <vector>

namespace th {
class Rigidbody;
}

namespace th::vehicle {

class VehicleController : public Behaviour {
public:
    // Drive: N per driven wheel, km/h.
    float engineForce = 800;
    float reverseForce = 400;
    float topSpeedKmh = 60;
    float topSpeedFade = 0.15f; // fraction of top speed over which the drive fades out
    float reverseSpeedKmh = 15;
    float throttleRate = 2; // throttle rise per second (0..1 scale)
    // Brakes: N per wheel.
    float brakeForce = 1500;
    float handbrakeForce = 2500;
    float rollingResistance = 40;
    float holdSpeedKmh = 1;
    float limitBrakeRamp = 10; // km/h above a LimitSpeed cap at which the brakes are full
    // Steering: degrees, degrees per second, fraction.
    float maxSteerAngle = 28;
    float steerSpeed = 90;
    float highSpeedSteering = 0.5f;

    Suspension suspension;
    std::vector<Wheel> wheels;

    // Visual handlebars: turned about steeringWheelAxis (its own local axis) by the wheels'
    // steering angle times steeringWheelRatio, from the turn it has at load.
    Ref<Transform> steeringWheel;
    Vector3 steeringWheelAxis{0, 1, 0};
    float steeringWheelRatio = 1;

    // The towed trailer; found among the children when not set.
    Ref<Trailer> trailer;
    // Whether the engine runs when the bike appears.
    bool engineOn = true;
    // Merge the human inputs into controls() each fixed step; off for tests and the autopilot,
    // which write controls() directly.
    bool humanInput = true;

    Rigidbody* rigidbody() const { return rigidbody_.Get(); }
    Trailer* attachedTrailer() const;

    void ToggleEngine() { engineRunning_ = !engineRunning_; }
    void StartEngine() { engineRunning_ = true; }
    void StopEngine() { engineRunning_ = false; }
    bool engineRunning() const { return engineRunning_; }

    // What the bike obeys at its next fixed step.
    VehicleControls& controls() { return controls_; }
    const VehicleControls& controls() const { return controls_; }

    // Signed speed along the bike's forward axis (negative reversing).
    float speedKmh() const;
    // The throttle the engine gives now, 0..1 (it follows the pedal up at throttleRate).
    float throttle() const { return throttle_; }
    // The steered wheels' angle now, degrees, positive right.
    float steerAngle() const { return steer_; }
    int groundedWheels() const;
    // A default (ungrounded) state for an index the bike does not have.
    const WheelState& wheelState(int index) const;
    // Standing without a pedal for the engine: the brakes hold the bike (and its trailer too).
    bool holding() const { return holding_; }

    // Caps the speed at the next fixed step (call every step the cap applies).
    void LimitSpeed(float kmh);

    // Enabled controllers in the order they were enabled (cameras and inputs find the player).
    static const std::vector<VehicleController*>& Enabled();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    void Drive(const VehicleControls& c, float dt);

    Ref<Rigidbody> rigidbody_;
    WheelSet wheelSet_;
    VehicleControls controls_;
    bool engineRunning_ = true;
    float steer_ = 0;
    float throttle_ = 0;
    bool holding_ = true;
    float speedLimit_ = std::numeric_limits<float>::infinity();
    Quaternion steeringWheelRest_;
};

} // namespace th::vehicle
