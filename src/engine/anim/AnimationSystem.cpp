/*
 * Steps the clips before the IK pass, so limbs are bent from where the clips have put the
 * character.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

namespace th {

AnimationSystem::~AnimationSystem() {
    if (Engine::HasCurrent()) Engine::Current().RemoveSystem(this);
}

void AnimationSystem::Animate(float deltaTime) {
    Animation::AdvanceAll(deltaTime);
    Animator::IkPassAll();
}

} // namespace th
