#pragma once
// Advances the enabled Animations in the animate phase, on game time (frozen at time scale 0),
// then runs the Animators' IK pass (every frame, also at time scale 0).
// Whoever sets up the engine adds one: `AnimationSystem anim; engine.AddSystem(&anim);` (it
// removes itself when destroyed). Without it clips only show their first frame
// and no IK pass runs.

#include "engine/core/Engine.h"

namespace th {

class AnimationSystem final : public EngineSystem {
public:
    AnimationSystem() = default;
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void Animate(float deltaTime) override;
};

} // namespace th
