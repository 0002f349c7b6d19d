/*
 * Update runs three kinds of timer: the time since the last strike, which flash() turns into
 * brightness, the time until the next strike, and a countdown for each pending clap. The claps
 * count down outside the panel check, so they outlive the lightning.
 */
#include "packages/weather/LightningEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "packages/weather/WeatherPanel.h"

#include <cmath>

namespace th::weather {

float LightningEffect::flash() const {
    float t = sinceStrike_;
    if (t < 0.07f) return 1;
    if (t < 0.14f) return 0.25f;
    if (t < 0.22f) return 0.85f;
    if (t > 0.75f) return 0;
    // Falls from 0.85 at 0.22 s to about 0.007 at 0.75 s, so the cut to 0 does not show.
    return 0.85f * std::exp(-(t - 0.22f) * 9);
}

float LightningEffect::NextInterval(float perMinute) {
    // At 6 per minute the gap is 4 to 16 s. The rate must be above 0, which Update checks first.
    return random_.Range(0.4f, 1.6f) * 60.0f / perMinute;
}

void LightningEffect::Update() {
    float dt = Engine::Current().deltaTime();
    sinceStrike_ += dt;
    const WeatherPanel* panel = WeatherPanel::current.Get();
    float perMinute = panel && panel->state().lightning ? panel->state().lightningPerMinute : 0;
    if (perMinute > 0) {
        // The first strike waits an interval too: switching the storm on is not itself a flash.
        if (!armed_) untilStrike_ = NextInterval(perMinute);
        armed_ = true;
        untilStrike_ -= dt;
        if (untilStrike_ <= 0) {
            sinceStrike_ = 0;
            ++strikes_;
            thunderDue_.push_back(random_.Range(minThunderDelay, maxThunderDelay));
            untilStrike_ = NextInterval(perMinute);
        }
    } else {
        // Makes the next switch-on draw a fresh interval instead of resuming the old remainder.
        armed_ = false;
    }
    // Runs backwards so that erasing an entry does not shift one still to be visited.
    for (size_t i = thunderDue_.size(); i-- > 0;) {
        thunderDue_[i] -= dt;
        if (thunderDue_[i] > 0) continue;
        if (thunder) thunder->Play();
        thunderDue_.erase(thunderDue_.begin() + std::ptrdiff_t(i));
    }
}

void LightningEffect::Reflect(Fields& f) {
    f("thunder", thunder);
    f("minThunderDelay", minThunderDelay);
    f("maxThunderDelay", maxThunderDelay);
    f("seed", seed);
}

} // namespace th::weather
