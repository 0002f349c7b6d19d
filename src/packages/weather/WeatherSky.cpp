/*
 * Computes the Environment's look each frame from the values saved in base_, not from the previous
 * frame's result, so cloud and flash do not pile up. When the current Environment changes, Update
 * restores the old one and saves the new one's look before tinting it. Restore also lets go of the
 * Environment, so the first Update after a disable saves afresh.
 */
#include "packages/weather/WeatherSky.h"

#include "engine/core/Fields.h"
#include "packages/weather/WeatherPanel.h"

namespace th::weather {
namespace {

// Towards its own grey (same brightness), then a little darker: a sky behind cloud.
Color Overcast(Color c, float amount) {
    float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    // A fogDensity of 0.45 at the default overcast of 0.6 gives an amount of 0.27 and a dim of
    // about 0.91.
    float dim = 1 - 0.35f * amount;
    return {Lerp(c.r, grey, amount) * dim, Lerp(c.g, grey, amount) * dim, Lerp(c.b, grey, amount) * dim, c.a};
}

// Adds light without a clamp, so a channel can pass 1; alpha is kept.
Color Lit(Color c, Color light, float amount) {
    return {c.r + light.r * amount, c.g + light.g * amount, c.b + light.b * amount, c.a};
}

} // namespace

void WeatherSky::Restore() {
    if (!environment_) return;
    environment_->skyTop = base_.skyTop;
    environment_->skyHorizon = base_.skyHorizon;
    environment_->ambient = base_.ambient;
    environment_->fogDensity = base_.fogDensity;
    environment_ = nullptr;
}

void WeatherSky::Update() {
    Environment* now = Environment::Current();
    if (now != environment_.Get()) {
        // Must come before the reassignment, because Restore writes base_ through the old
        // reference.
        Restore();
        environment_ = now;
        if (now) base_ = {now->skyTop, now->skyHorizon, now->ambient, now->fogDensity};
    }
    if (!environment_) return;
    const WeatherPanel* panel = WeatherPanel::current.Get();
    float cloud = panel ? Clamp01(panel->state().fogDensity) : 0;
    float flash = lightning ? lightning->flash() : 0;
    Environment& e = *environment_;
    e.fogDensity = base_.fogDensity + cloud * fogPerCloud;
    e.skyTop = Lit(Overcast(base_.skyTop, cloud * overcast), flashColor, flash * 0.6f);
    e.skyHorizon = Lit(Overcast(base_.skyHorizon, cloud * overcast), flashColor, flash * 0.8f);
    e.ambient = Lit(base_.ambient, flashColor, flash * 0.9f);
}

void WeatherSky::Reflect(Fields& f) {
    f("lightning", lightning);
    f("flashColor", flashColor);
    f("fogPerCloud", fogPerCloud);
    f("overcast", overcast);
}

} // namespace th::weather
