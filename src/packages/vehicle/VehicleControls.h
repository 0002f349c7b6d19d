#pragma once
// The one small struct every input writes and the vehicle reads: keyboard, gamepad, on-screen
// pedals and steering wheel, tilt, an autopilot, a replay. The vehicle clamps what it reads.

#include "engine/core/Math.h"

#include <cmath>

namespace th::vehicle {

struct VehicleControls {
    float throttle = 0; // 0..1
    // 0..1. Slows a bike moving forwards; at a standstill or rolling backwards it reverses.
    float brake = 0;
    float steer = 0; // -1 full left .. 1 full right
    bool handbrake = false;

    // Several human inputs at once: the stronger pedal, the steering further from centre (this
    // one's on a tie), either handbrake.
    void Merge(const VehicleControls& other) {
        if (other.throttle > throttle) throttle = other.throttle;
        if (other.brake > brake) brake = other.brake;
        if (std::fabs(other.steer) > std::fabs(steer)) steer = other.steer;
        handbrake = handbrake || other.handbrake;
    }
    VehicleControls Clamped() const {
        // NaN from a broken source reads as released.
        auto safe = [](float v, float lo) { return v == v ? Clamp(v, lo, 1.0f) : 0.0f; };
        return {safe(throttle, 0), safe(brake, 0), safe(steer, -1), handbrake};
    }
    bool operator==(const VehicleControls&) const = default;
};

} // namespace th::vehicle
