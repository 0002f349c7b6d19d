#pragma once
// What the weather does to the scene's Environment: the panel's preset thickens the fog and
// greys and darkens the sky (by its fogDensity, 0..1), and a LightningEffect's flashes light
// the sky and every surface for a moment. It keeps the Environment's own values and puts them
// back exactly when the weather clears and when it is disabled; without a weather panel it
// leaves the Environment alone.
//
// JSON: {"type": "WeatherSky", "lightning": "Weather", "flashColor": [0.75, 0.78, 0.9, 1],
//        "fogPerCloud": 0.012, "overcast": 0.6}

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Environment.h"
#include "packages/weather/LightningEffect.h"

namespace th::weather {

class WeatherSky : public Behaviour {
public:
    Ref<LightningEffect> lightning;
    Color flashColor{0.75f, 0.78f, 0.9f, 1};
    float fogPerCloud = 0.012f; // fog density per metre added at a preset fogDensity of 1
    float overcast = 0.6f;      // 0..1: how grey the sky turns at a preset fogDensity of 1

    void Update() override;
    void OnDisable() override { Restore(); }
    void Reflect(Fields& f) override;

private:
    struct Look {
        Color skyTop, skyHorizon, ambient;
        float fogDensity = 0;
    };
    void Restore();

    Ref<Environment> environment_;
    Look base_;
};

} // namespace th::weather
