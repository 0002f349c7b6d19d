/*
 * Turns a collision into one clip whose volume follows the impact: the callback measures the
 * closing speed, drops hits that are too soft or too soon after the last, and plays the source
 * fetched on waking.
 */
#include "game/gameplay/CargoThump.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "game/state/Progress.h"

#include <algorithm>
#include <cmath>

namespace th {

float CargoThump::ImpactSpeed(const Collision& collision) {
    if (collision.contacts.empty()) return collision.relativeSpeed();
    return std::fabs(Vector3::Dot(collision.relativeVelocity, collision.contacts.front().normal));
}

void CargoThump::Awake() {
    source_ = gameObject().GetComponent<AudioSource>();
}

void CargoThump::OnCollisionEnter(const Collision& collision) {
    float impact = ImpactSpeed(collision);
    if (!source_ || impact < minImpactSpeed || Time::GameTime() - lastThump_ < coolDownSeconds) return;
    // Stamped before the sound setting is checked, so a muted hit starts the quiet period too.
    lastThump_ = Time::GameTime();
    if (!Progress::SoundOn()) return;
    // With the defaults 1.2 and 4.0, an impact of 2.6 gives 0.5 and so volume 0.7.
    float loudness = (impact - minImpactSpeed) / std::max(1e-3f, loudImpactSpeed - minImpactSpeed);
    source_->SetVolume(0.4f + 0.6f * std::clamp(loudness, 0.0f, 1.0f));
    source_->Play();
}

void CargoThump::Reflect(Fields& f) {
    f("minImpactSpeed", minImpactSpeed);
    f("loudImpactSpeed", loudImpactSpeed);
    f("coolDownSeconds", coolDownSeconds);
}

} // namespace th
