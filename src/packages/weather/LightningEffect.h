#pragma once
// Lightning: while the weather panel's lightning is on, strikes come at random intervals that
// average 60 / lightningPerMinute seconds (none at a rate of 0). Each strike is a flash, read
// through flash() (0..1: a bright blink, a dimmer one, then a fade, over about 0.7 s; the
// WeatherSky lights the sky with it), and a thunder clap played on `thunder` between
// minThunderDelay and maxThunderDelay seconds later, as from a storm some way off. A clap that
// is due still comes if the lightning is switched off meanwhile.
//
// JSON: {"type": "LightningEffect", "thunder": "Weather/Thunder", "minThunderDelay": 0.8,
//        "maxThunderDelay": 3.5, "seed": 11}

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Random.h"

#include <vector>

namespace th::weather {

class LightningEffect : public Behaviour {
public:
    Ref<AudioSource> thunder;
    float minThunderDelay = 0.8f; // seconds after the flash
    float maxThunderDelay = 3.5f;
    int seed = 11; // its stream of the run's seed (Random::Stream)

    float flash() const;
    int strikes() const { return strikes_; }

    void Awake() override { random_ = Random::Stream(uint32_t(seed)); }
    void Update() override;
    void Reflect(Fields& f) override;

private:
    float NextInterval(float perMinute);

    SeededRandom random_;
    bool armed_ = false;
    float untilStrike_ = 0;
    float sinceStrike_ = 1e9f;
    int strikes_ = 0;
    std::vector<float> thunderDue_; // seconds until each pending clap
};

} // namespace th::weather
