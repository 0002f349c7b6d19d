/*
 * Holds the weather state that effects reach through `current`, and changes it in three event
 * handlers. The toggles write only the two switches and PresetChange only the three strengths, so
 * the handlers can run in any order.
 */
#include "packages/weather/WeatherPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"

namespace th::weather {

Ref<WeatherPanel> WeatherPanel::current;

// The state's fields are listed beside the name, not nested under a key of their own.
void WeatherPreset::Reflect(Fields& f) {
    f("name", name);
    f("rain", state.rain);
    f("lightning", state.lightning);
    f("rainIntensity", state.rainIntensity);
    f("lightningPerMinute", state.lightningPerMinute);
    f("fogDensity", state.fogDensity);
}

// Values follow WeatherState's field order, so reordering that struct changes these presets.
// PresetChange ignores the two leading flags.
std::vector<WeatherPreset> WeatherPanel::DefaultPresets() {
    return {
        {"Clear", {false, false, 0, 0, 0}},
        {"Cloudy", {false, false, 0, 0, 0.1f}},
        {"Drizzle", {true, false, 0.3f, 0, 0.2f}},
        {"Rain", {true, false, 0.7f, 0, 0.3f}},
        {"Storm", {true, true, 1.0f, 6, 0.45f}},
    };
}

void WeatherPanel::RainToggleChange(bool value) { state_.rain = value; }

void WeatherPanel::LightningToggleChange(bool value) { state_.lightning = value; }

void WeatherPanel::PresetChange(int index) {
    // A bad index leaves the state as it was: with the five default presets, -1 and 5 only log.
    if (index < 0 || index >= int(presets.size())) {
        Log::Warning("Weather preset " + std::to_string(index) + " does not exist");
        return;
    }
    // The preset sets the strengths; the toggles stay in charge of whether rain and lightning show.
    const WeatherState& p = presets[size_t(index)].state;
    // Choosing Storm with the rain toggle off stores intensity 1 while rain stays false.
    state_.rainIntensity = p.rainIntensity;
    state_.lightningPerMinute = p.lightningPerMinute;
    state_.fogDensity = p.fogDensity;
}

void WeatherPanel::Reflect(Fields& f) {
    f("presets", presets);
    f.Handler("RainToggleChange", &WeatherPanel::RainToggleChange);
    f.Handler("LightningToggleChange", &WeatherPanel::LightningToggleChange);
    f.Handler("PresetChange", &WeatherPanel::PresetChange);
}

} // namespace th::weather
