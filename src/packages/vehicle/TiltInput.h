#pragma once
// Steering by tilting the device like a wheel (the Gyro control mode). The tilt is the device's
// turn about the axis out of its screen, from Input::acceleration(): clockwise positive, steering
// right. It is measured from the rest angle in VehicleSettings, so a player who holds the phone
// a little turned calibrates once (Calibrate, bound as the "Calibrate" handler for a button)
// and that posture then steers straight. Within deadZone of the rest angle it reads straight;
// from there the steering rises linearly to full lock at fullTurnAngle.
//
// A device without the sensor (acceleration 0) reads straight.

#include "packages/vehicle/VehicleInput.h"

namespace th::vehicle {

class TiltInput : public VehicleInput {
public:
    float deadZone = 3;       // degrees either side of the rest angle
    float fullTurnAngle = 30; // degrees from the rest angle for full lock (above deadZone)

    // The device's tilt now, degrees, -180..180, clockwise positive.
    float tiltAngle() const;
    // The steering the tilt asks for, -1..1.
    float steer() const;
    // Takes the present tilt as the one that steers straight.
    void Calibrate();

    void Read(VehicleControls& controls) const override;
    void Reflect(Fields& f) override;
};

} // namespace th::vehicle
