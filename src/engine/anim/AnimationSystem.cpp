#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"

namespace th {

AnimationSystem::~AnimationSystem() {
    if (Engine::HasCurrent()) Engine::Current().RemoveSystem(this);
}

void AnimationSystem::Animate(float deltaTime) {
    Animation::AdvanceAll(deltaTime);
}

} // namespace th
