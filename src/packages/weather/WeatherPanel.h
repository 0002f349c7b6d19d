#pragma once
// The weather configuration panel: a rain toggle, a lightning toggle and a preset drop-down
// whose change events set the weather state that the effects read.

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace th::weather {

struct WeatherState {
    bool rain = false;
    bool lightning = false;
    float rainIntensity = 0;    // 0..1
    float lightningPerMinute = 0;
    float fogDensity = 0;       // 0..1
};

struct WeatherPreset {
    std::string name;
    WeatherState state;
    void Reflect(Fields& f);
};

class WeatherPanel : public Behaviour {
public:
    // Options of the drop-down in order; index 4 is the storm.
    std::vector<WeatherPreset> presets = DefaultPresets();

    static Ref<WeatherPanel> current;
    const WeatherState& state() const { return state_; }

    void Awake() override { current = this; }
    void RainToggleChange(bool value);
    void LightningToggleChange(bool value);
    void PresetChange(int index);

    void Reflect(Fields& f) override;
    static std::vector<WeatherPreset> DefaultPresets();

private:
    WeatherState state_;
};

} // namespace th::weather
