#pragma once
// Gamepad driving: the left stick steers, the right trigger is the throttle and the left one
// the brake (reverse from a standstill), the south face button is the handbrake; the D-pad
// steers fully and up/down on it act as full throttle and brake. Reads Input::Current().

#include "packages/vehicle/VehicleInput.h"

namespace th::vehicle {

class GamepadInput : public VehicleInput {
public:
    // Fraction of the stick's travel around its centre that reads straight (0..1, default 0.15);
    // beyond it the steering rises from 0 so there is no jump.
    float stickDeadZone = 0.15f;
    // Trigger travel that reads released (0..1, default 0.05).
    float triggerDeadZone = 0.05f;

    void Read(VehicleControls& controls) const override;
    void Reflect(Fields& f) override;
};

} // namespace th::vehicle
