#pragma once
// On every cargo item, next to an AudioSource with the thump clip: a short thump when the item
// lands on the bed, another item or the ground hard enough (the approach speed along the
// contact's normal at least minImpactSpeed), louder the harder it lands, up to full volume at
// loudImpactSpeed. After a thump it keeps quiet for coolDownSeconds, so an item that bounces or
// rattles on the bed does not buzz. Plays only while the sound effects are on ("Sound").

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"

namespace th {

class CargoThump : public Behaviour {
public:
    float minImpactSpeed = 1.2f;  // m/s
    float loudImpactSpeed = 4.0f; // m/s
    float coolDownSeconds = 0.4f; // game time

    // The speed at which the two sides closed along the contact's normal, m/s.
    static float ImpactSpeed(const Collision& collision);

    void Awake() override;
    void OnCollisionEnter(const Collision& collision) override;
    void Reflect(Fields& f) override;

private:
    Ref<AudioSource> source_;
    double lastThump_ = -1e9;
};

} // namespace th
