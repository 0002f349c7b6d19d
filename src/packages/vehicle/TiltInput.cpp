/*
 * Derives steering from the direction of gravity in the screen plane, measured against a rest
 * angle kept in the shared settings. Calibrate stores the present tilt there, after which steer()
 * starts from 0 in that pose.
 */
#include "packages/vehicle/TiltInput.h"

#include "engine/core/Fields.h"
#include "engine/core/Input.h"
#include "packages/vehicle/VehicleSettings.h"

#include <cmath>

namespace th::vehicle {

float TiltInput::tiltAngle() const {
    const Input* input = Input::Current();
    if (!input) return 0;
    Vector3 g = input->acceleration();
    // With the device lying flat, x and y are close to zero and their direction is meaningless.
    if (std::fabs(g.x) + std::fabs(g.y) < 1e-4f) return 0;
    // Gravity of (0, -1) reads 0 degrees and (0.5, -0.866) about 30.
    return std::atan2(g.x, -g.y) * kRadToDeg;
}

float TiltInput::steer() const {
    float from = tiltAngle() - VehicleSettings::Instance()->tiltRestAngle;
    // The shorter way round, so a rest angle near 180 does not flip the sign.
    from = std::remainder(from, 360.0f);
    float magnitude = std::fabs(from);
    if (magnitude <= deadZone || fullTurnAngle <= deadZone) return 0;
    // With a dead zone of 5 and a full turn at 25, a tilt of 15 from rest gives 10 / 20 = 0.5.
    return std::copysign(Clamp01((magnitude - deadZone) / (fullTurnAngle - deadZone)), from);
}

void TiltInput::Calibrate() {
    VehicleSettings::Instance()->tiltRestAngle = tiltAngle();
}

void TiltInput::Read(VehicleControls& controls) const {
    VehicleControls tilt;
    tilt.steer = steer();
    controls.Merge(tilt);
}

void TiltInput::Reflect(Fields& f) {
    VehicleInput::Reflect(f);
    f("deadZone", deadZone);
    f("fullTurnAngle", fullTurnAngle);
    f.Handler("Calibrate", &TiltInput::Calibrate);
}

} // namespace th::vehicle
