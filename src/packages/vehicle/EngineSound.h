#pragma once
// The engine's note: on the bike's root object, next to its VehicleController and an
// AudioSource that loops the engine clip (content/sounds/Sounds/Engine). Each frame the revs
// follow the throttle and the speed (a fraction of topSpeedKmh, either way), and the source's
// pitch and volume follow the revs: idlePitch and idleVolume standing with no throttle, up to
// topPitch and fullVolume flat out at top speed. The revs move towards that at `response` per
// second, so a pressed pedal spins the engine up instead of jumping. Paused (time scale 0) the
// engine falls back to idle. A stopped engine is silent; it sounds again when it starts.
//
// JSON: {"type": "AudioSource", "clip": "Sounds/Engine", "loop": true},
//       {"type": "EngineSound", "idlePitch": 0.8, "topPitch": 2.1}

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace th {
class AudioSource;
}

namespace th::vehicle {

class VehicleController;

class EngineSound : public Behaviour {
public:
    float idlePitch = 0.8f;
    float topPitch = 2.1f;
    float idleVolume = 0.35f;
    float fullVolume = 0.8f;
    float response = 4; // revs (0..1) per second

    // 0 idle, 1 flat out.
    float revs() const { return revs_; }

    void Awake() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Ref<VehicleController> vehicle_;
    Ref<AudioSource> source_;
    float revs_ = 0;
    bool sounding_ = true;
};

} // namespace th::vehicle
