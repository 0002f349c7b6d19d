#pragma once
// Squashes an on-screen pedal while it is held and lets it spring back when released.

#include "engine/core/Behaviour.h"
#include "packages/vehicle/PedalButton.h"

namespace th {

class ScaleView : public Behaviour {
public:
    // Squash amount, kept within 0.2..0.5; the vertical scale is 0.5 + input.
    float input = 0.5f;
    float sensitivity = 5; // per second while held
    float gravity = 2;     // per second after release

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    float scaleY_ = 0.5f;
    Ref<vehicle::PedalButton> ui_;
};

} // namespace th
