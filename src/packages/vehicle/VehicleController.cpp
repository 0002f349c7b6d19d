/*
 * Turns pedals and steering into wheel forces once per fixed step. FixedUpdate gathers the
 * controls and passes them clamped to Drive, which eases steering and throttle, picks drive or
 * brake from the signed speed, and writes the result to the wheels before stepping them. The eased
 * values and the hold flag carry over from step to step, while a speed cap is used up by the next
 * Drive. Enabled controllers also register in a shared list, in the order they were enabled.
 */
#include "packages/vehicle/VehicleController.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/VehicleInput.h"

#include <algorithm>
#include <cmath>

namespace th::vehicle {
namespace {

constexpr float kMsToKmh = 3.6f;

// Created on first use, so it exists before the first controller registers, whatever the order of
// static initialization.
std::vector<VehicleController*>& Controllers() {
    static std::vector<VehicleController*> controllers;
    return controllers;
}

// Lands exactly on the goal instead of overshooting: with a step of 2, 25 goes to 27 and then to
// 28 for a goal of 28.
float MoveTowards(float from, float to, float maxStep) {
    if (std::fabs(to - from) <= maxStep) return to;
    return from + std::copysign(maxStep, to - from);
}

// 1 below the fade band, 0 at the top speed and above.
float Fade(float kmh, float topKmh, float fadeFraction) {
    if (!(topKmh > 0)) return 0;
    // With a top speed of 60 and a fade of 0.15 the band is 9 km/h: full drive up to 51, half at
    // 55.5, none from 60.
    float band = topKmh * fadeFraction;
    if (!(band > 0)) return kmh < topKmh ? 1.0f : 0.0f;
    return Clamp01((topKmh - kmh) / band);
}

} // namespace

// This is the live list, so enabling or disabling a controller while looping over it changes it
// underfoot.
const std::vector<VehicleController*>& VehicleController::Enabled() {
    return Controllers();
}

Trailer* VehicleController::attachedTrailer() const {
    return trailer.Get();
}

float VehicleController::speedKmh() const {
    if (!rigidbody_) return 0;
    // Only motion along the bike's nose counts, so a bike sliding purely sideways reads 0.
    return Vector3::Dot(rigidbody_->velocity(), transform().forward()) * kMsToKmh;
}

int VehicleController::groundedWheels() const {
    return wheelSet_.built() ? wheelSet_.vehicle().groundedWheels() : 0;
}

const WheelState& VehicleController::wheelState(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const WheelState none;
    if (!wheelSet_.built() || index < 0 || index >= wheelSet_.vehicle().wheelCount()) return none;
    return wheelSet_.vehicle().wheel(index);
}

// The lowest of several caps in one step wins: 30 and then 20 gives 20.
void VehicleController::LimitSpeed(float kmh) {
    speedLimit_ = std::min(speedLimit_, kmh);
}

void VehicleController::Awake() {
    // Copied once; changing engineOn after this does not start or stop the engine.
    engineRunning_ = engineOn;
    rigidbody_ = gameObject().GetComponent<Rigidbody>();
    if (!rigidbody_) {
        Log::Error("VehicleController on " + gameObject().name() +
                   " needs a Rigidbody on its object; it will not drive");
        return;
    }
    // Must come before the Ignore call below, which needs the trailer. One set in the prefab takes
    // precedence over the search.
    if (!trailer) trailer = gameObject().GetComponentInChildren<Trailer>(true);
    wheelSet_.Build(*rigidbody_, suspension, wheels);
    if (trailer)
        if (auto* towed = trailer->gameObject().GetComponent<Rigidbody>()) wheelSet_.vehicle().Ignore(*towed);
    if (steeringWheel) steeringWheelRest_ = steeringWheel->localRotation();
}

void VehicleController::OnEnable() {
    if (std::find(Controllers().begin(), Controllers().end(), this) == Controllers().end())
        Controllers().push_back(this);
}

void VehicleController::OnDisable() {
    std::erase(Controllers(), this);
}

void VehicleController::FixedUpdate() {
    if (!rigidbody_ || !wheelSet_.built()) return;
    if (humanInput) {
        // Starts from fresh controls at each step, so a released key leaves nothing behind. It
        // also means that values written through controls() are overwritten while humanInput is
        // on.
        VehicleControls merged;
        for (VehicleInput* input : VehicleInput::Enabled())
            if (input->Drives(*this)) input->Read(merged);
        controls_ = merged;
    }
    Drive(controls_.Clamped(), Time::FixedDeltaTime());
}

void VehicleController::Drive(const VehicleControls& c, float dt) {
    Rigidbody& body = *rigidbody_;
    float kmh = speedKmh();
    if ((c.throttle > 0 || c.brake > 0 || c.steer != 0 || c.handbrake) && body.IsSleeping()) body.WakeUp();

    float speedFraction = topSpeedKmh > 0 ? Clamp01(std::fabs(kmh) / topSpeedKmh) : 0.0f;
    // Lock and rate shrink alike with speed: at speed a tap on a key turns the wheels as little
    // as the smaller lock needs, not a jolt that throws the cargo.
    float highSpeed = Lerp(1, highSpeedSteering, speedFraction);
    // At 30 of 60 km/h with the default 0.5, highSpeed is 0.75: the lock drops from 28 to 21
    // degrees and the rate from 90 to 67.5 per second. Reversing counts the same, as the speed
    // fraction ignores the sign.
    float lock = maxSteerAngle * highSpeed;
    steer_ = MoveTowards(steer_, c.steer * lock, steerSpeed * highSpeed * dt);
    throttle_ = c.throttle > throttle_ ? std::min(c.throttle, throttle_ + throttleRate * dt) : c.throttle;

    // Between the two thresholds the bike counts as standing, and there either pedal may ask for
    // drive rather than brakes.
    bool forwards = kmh >= holdSpeedKmh;
    bool backwards = kmh <= -holdSpeedKmh;
    float drive = 0, brake = 0;
    if (throttle_ > 0) {
        if (backwards)
            brake = brakeForce * throttle_;
        else if (engineRunning_)
            drive = engineForce * throttle_ * Fade(kmh, topSpeedKmh, topSpeedFade);
    }
    // Reverse needs the eased throttle at 0, so with both pedals down on a standing bike the
    // throttle wins. Moving forwards with both down, the brake wins, since any brake clears the
    // drive below.
    if (c.brake > 0) {
        if (forwards)
            brake = std::max(brake, brakeForce * c.brake);
        else if (engineRunning_ && throttle_ == 0)
            drive = -reverseForce * c.brake * Fade(-kmh, reverseSpeedKmh, topSpeedFade);
    }
    if (brake > 0) drive = 0;

    // Taken and cleared in one go, so a cap lasts a single step and has to be set again for the
    // next.
    float limit = speedLimit_;
    speedLimit_ = std::numeric_limits<float>::infinity();
    if (kmh > limit) {
        drive = std::min(drive, 0.0f);
        // With a cap of 20 and a ramp of 10, 25 km/h gives half of brakeForce and 30 or more gives
        // all of it. A ramp of 0 brakes fully at once.
        float ramp = limitBrakeRamp > 0 ? Clamp01((kmh - limit) / limitBrakeRamp) : 1.0f;
        brake = std::max(brake, brakeForce * ramp);
    }
    // Once the bike stands with no pedal it stays held until a pedal asks the engine for drive,
    // so a bike that lands on a slope, is nudged while parked, or stands with its engine off
    // does not start to roll.
    bool drivePedal = engineRunning_ && (c.throttle > 0 || c.brake > 0);
    // Above holdSpeedKmh without a drive pedal the flag keeps its value: a held bike that is
    // shoved stays held, and a coasting one is not caught until it slows down.
    if (drivePedal)
        holding_ = false;
    else if (std::fabs(kmh) < holdSpeedKmh)
        holding_ = true;
    // Reached when coasting or standing, but also when the drive has faded to nothing at top
    // speed.
    if (drive == 0 && brake == 0) brake = holding_ ? brakeForce : rollingResistance;

    RaycastVehicle& v = wheelSet_.vehicle();
    for (size_t i = 0; i < wheels.size(); ++i) {
        const Wheel& w = wheels[i];
        float wheelDrive = w.driven ? drive : 0.0f;
        float wheelBrake = brake;
        // The stronger brake is kept, so pulling the handbrake cannot weaken a harder pedal brake.
        if (c.handbrake && w.handbrake) {
            wheelDrive = 0;
            wheelBrake = std::max(wheelBrake, handbrakeForce);
        }
        v.SetDriveForce(int(i), wheelDrive);
        // A wheel gets drive or brake, not both.
        v.SetBrake(int(i), wheelDrive != 0 ? 0.0f : wheelBrake);
        v.SetSteering(int(i), w.steered ? steer_ : 0.0f);
    }
    v.Step(dt);
    // Uses the bike's mass alone; the trailer reads holding() and holds its own load.
    if (holding_) wheelSet_.HoldOnSlope(body, body.mass(), dt);
}

void VehicleController::LateUpdate() {
    wheelSet_.PlaceVisuals(transform(), wheels);
    // Computed from the rest turn every frame, so the handlebars return exactly to it at zero
    // steering and no error builds up.
    if (steeringWheel)
        steeringWheel->SetLocalRotation(
            steeringWheelRest_ * Quaternion::AngleAxis(steer_ * steeringWheelRatio, steeringWheelAxis));
}

// Lists tuning, references and start options only; running state such as steer_ and holding_ is
// left out.
void VehicleController::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("engineForce", engineForce);
    f("reverseForce", reverseForce);
    f("topSpeedKmh", topSpeedKmh);
    f("topSpeedFade", topSpeedFade);
    f("reverseSpeedKmh", reverseSpeedKmh);
    f("throttleRate", throttleRate);
    f("brakeForce", brakeForce);
    f("handbrakeForce", handbrakeForce);
    f("rollingResistance", rollingResistance);
    f("holdSpeedKmh", holdSpeedKmh);
    f("limitBrakeRamp", limitBrakeRamp);
    f("maxSteerAngle", maxSteerAngle);
    f("steerSpeed", steerSpeed);
    f("highSpeedSteering", highSpeedSteering);
    f("suspension", suspension);
    f("wheels", wheels);
    f("steeringWheel", steeringWheel);
    f("steeringWheelAxis", steeringWheelAxis);
    f("steeringWheelRatio", steeringWheelRatio);
    f("trailer", trailer);
    f("engineOn", engineOn);
    f("humanInput", humanInput);
}

} // namespace th::vehicle
