#pragma once
// Keyboard driving: up arrow or W throttle, down arrow or S brake (reverse from a standstill),
// left/right arrows or A/D steer fully, space the handbrake. Reads Input::Current(); without one
// it asks for nothing. Usually on the bike; desktop builds keep it on in every control mode.

#include "packages/vehicle/VehicleInput.h"

namespace th::vehicle {

class KeyboardInput : public VehicleInput {
public:
    void Read(VehicleControls& controls) const override;
};

} // namespace th::vehicle
