/*
 * Builds one fresh set of controls from the pad and merges it into the caller's at the end.
 * Analogue readings are written first and the D-pad overwrites them, so a pressed direction beats
 * a half-pushed stick.
 */
#include "packages/vehicle/GamepadInput.h"

#include "engine/core/Fields.h"
#include "engine/core/Input.h"

#include <cmath>

namespace th::vehicle {
namespace {

// 0 inside the dead zone, then rising linearly to 1 at the end of the travel, sign kept.
float BeyondDeadZone(float value, float deadZone) {
    float magnitude = std::fabs(value);
    // A dead zone of 1 or more mutes the axis, which also keeps the divisor below positive.
    if (magnitude <= deadZone || deadZone >= 1) return 0;
    // With a dead zone of 0.15, a reading of -0.575 gives 0.425 / 0.85 = 0.5, returned as -0.5.
    return std::copysign(Clamp01((magnitude - deadZone) / (1 - deadZone)), value);
}

} // namespace

void GamepadInput::Read(VehicleControls& controls) const {
    const Input* input = Input::Current();
    if (!input) return;
    VehicleControls pad;
    pad.steer = BeyondDeadZone(input->gamepadAxis(GamepadAxis::LeftX), stickDeadZone);
    if (input->gamepadButton(GamepadButton::DPadLeft)) pad.steer = -1;
    if (input->gamepadButton(GamepadButton::DPadRight)) pad.steer = 1;
    pad.throttle = BeyondDeadZone(input->gamepadAxis(GamepadAxis::RightTrigger), triggerDeadZone);
    pad.brake = BeyondDeadZone(input->gamepadAxis(GamepadAxis::LeftTrigger), triggerDeadZone);
    if (input->gamepadButton(GamepadButton::DPadUp)) pad.throttle = 1;
    if (input->gamepadButton(GamepadButton::DPadDown)) pad.brake = 1;
    pad.handbrake = input->gamepadButton(GamepadButton::South);
    controls.Merge(pad);
}

void GamepadInput::Reflect(Fields& f) {
    VehicleInput::Reflect(f);
    f("stickDeadZone", stickDeadZone);
    f("triggerDeadZone", triggerDeadZone);
}

} // namespace th::vehicle
