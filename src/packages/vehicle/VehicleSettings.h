#pragma once
// The vehicle package's global settings: which on-screen control set a gameplay scene shows on a
// phone, and the tilt calibration. One instance for the whole run, made on first use; the
// game's settings menu writes it, MobileControls and TiltInput read it.

#include "engine/core/Object.h"

namespace th::vehicle {

// The on-screen controls (MobileControls shows the set this names):
//   TouchScreen    left/right arrow buttons, gas and brake pedals
//   Gyro           tilt the device to steer (TiltInput), gas and brake pedals
//   SteeringWheel  a draggable on-screen wheel (SteeringWheelInput), gas and brake pedals
//   Joystick       nothing on screen: keyboard or gamepad only
enum class MobileController { TouchScreen, Gyro, SteeringWheel, Joystick };

class VehicleSettings final : public Object {
public:
    // Never null; lives until the program exits.
    static VehicleSettings* Instance();

    MobileController mobileController = MobileController::TouchScreen;
    // Degrees: the device's tilt that steers straight (TiltInput::Calibrate stores it).
    float tiltRestAngle = 0;

    // Back to the defaults above.
    void Reset();
};

} // namespace th::vehicle
