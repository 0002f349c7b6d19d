#pragma once
// Presets the weather half a second into the scene: rain on, lightning on, preset option 4,
// each through the weather panel's own widgets so their change events apply it.

#include "engine/core/Behaviour.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"

namespace th {

class WeatherSet : public Behaviour {
public:
    Ref<Toggle> rainToggle;
    Ref<Toggle> lightningToggle;
    Ref<Dropdown> dropdown;

    void Start() override { StartRoutine(Preset()); }
    void Reflect(Fields& f) override;

private:
    Routine Preset();
};

} // namespace th
