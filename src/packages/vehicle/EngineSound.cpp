/*
 * Eases one revs value towards a target mixed from speed and throttle, then sets the source's
 * pitch and volume from it. Awake looks up both components, and Update does nothing unless it has
 * them.
 */
#include "packages/vehicle/EngineSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace th::vehicle {

void EngineSound::Awake() {
    vehicle_ = gameObject().GetComponent<VehicleController>();
    source_ = gameObject().GetComponent<AudioSource>();
    if (!vehicle_ || !source_)
        Log::Warning("EngineSound on \"" + gameObject().name() + "\" needs a VehicleController and an AudioSource");
}

void EngineSound::Update() {
    if (!vehicle_ || !source_) return;
    bool running = vehicle_->engineRunning();
    // sounding_ starts true, so an engine running at the first update gets no Play call here.
    if (running != sounding_) {
        sounding_ = running;
        if (running)
            source_->Play();
        else
            source_->Stop();
    }
    float speed = std::abs(vehicle_->speedKmh()) / std::max(vehicle_->topSpeedKmh, 1.0f);
    // Half of top speed at full throttle gives 0.35 + 0.4 = 0.75; both at full would give 1.1,
    // hence the clamp.
    float target = Time::TimeScale() > 0 ? std::clamp(0.7f * speed + 0.4f * vehicle_->throttle(), 0.0f, 1.0f) : 0;
    // Unscaled time lets the revs keep falling while the time scale is 0.
    float step = response * Time::UnscaledDeltaTime();
    revs_ += std::clamp(target - revs_, -step, step);
    source_->SetPitch(idlePitch + (topPitch - idlePitch) * revs_);
    source_->SetVolume(idleVolume + (fullVolume - idleVolume) * std::max(revs_, vehicle_->throttle()));
}

void EngineSound::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("idlePitch", idlePitch);
    f("topPitch", topPitch);
    f("idleVolume", idleVolume);
    f("fullVolume", fullVolume);
    f("response", response);
}

} // namespace th::vehicle
