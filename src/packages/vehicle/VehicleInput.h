#pragma once
// Base of the human input sources: KeyboardInput, GamepadInput, PedalButton, SteeringWheelInput
// and TiltInput. While a source is enabled on an active object, every VehicleController with
// humanInput on reads it at each fixed step and merges the readings of all sources
// (VehicleControls::Merge) into its controls(). A source whose `vehicle` is set drives only that
// vehicle. Tests and the autopilot turn humanInput off and write controls() themselves.
//
// A derived class that overrides OnEnable or OnDisable calls this class's too.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "packages/vehicle/VehicleControls.h"

#include <vector>

namespace th::vehicle {

class VehicleController;

class VehicleInput : public Behaviour {
public:
    Ref<VehicleController> vehicle;

    // Adds what this source asks for right now to `controls` (Merge it in).
    virtual void Read(VehicleControls& controls) const = 0;
    bool Drives(const VehicleController& v) const { return !vehicle.Unchecked() || vehicle.Get() == &v; }

    // Enabled sources, in the order they were enabled.
    static const std::vector<VehicleInput*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;
};

} // namespace th::vehicle
