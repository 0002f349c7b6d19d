// The frame. One Engine::Step runs these phases, in this order:
//   1. time      frame delta = min(real delta, 0.3333 s) x time scale; game time advances
//   2. input     systems read devices; widgets dispatch clicks
//   3. start     Start of every enabled behaviour on an active object not started yet
//   4. fixed     0..n steps of 0.02 s catching up with game time: FixedUpdate, then each
//                system's FixedStep (physics step, trigger and collision callbacks)
//   5. update    Update
//   6. routines  routines whose wait is over resume (next frame, time, condition)
//   7. invokes   delayed calls that are due
//   8. late      LateUpdate
//   9. animate   animation clips and the IK pass
//  10. render
//  11. end       deferred destruction, then a pending scene switch
// Objects created during a phase are not visited by that phase; their Start comes next frame.

#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace th {

void Engine::Step(double realDelta) {
    ++frame_;
    unscaledDeltaTime_ = float(std::min(std::max(realDelta, 0.0), double(Time::kMaxFrameDelta)));
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    gameTime_ += deltaTime_;
    realTime_ += realDelta;

    for (EngineSystem* s : systems_) s->Input();

    RunStarts();

    fixedAccumulator_ += deltaTime_;
    while (fixedAccumulator_ + Time::kEpsilon >= Time::kFixedDeltaTime) {
        fixedAccumulator_ -= Time::kFixedDeltaTime;
        inFixedStep_ = true;
        ForEachRunnable([](Behaviour* b) { b->FixedUpdate(); });
        for (EngineSystem* s : systems_) s->FixedStep(Time::kFixedDeltaTime);
        inFixedStep_ = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    ForEachRunnable([](Behaviour* b) { b->Update(); });
    scheduler_.ResumeRoutines(frame_, gameTime_);
    scheduler_.RunInvokes(frame_, gameTime_);
    ForEachRunnable([](Behaviour* b) { b->LateUpdate(); });

    for (EngineSystem* s : systems_) s->Animate(deltaTime_);
    for (EngineSystem* s : systems_) s->Render();

    EndOfFrame();
}

void Engine::RunStarts() {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->started_ || !b->awoken_ || !b->enabled_) continue;
        GameObject& go = b->gameObject();
        if (go.destroyPending() || !go.activeInHierarchy()) continue;
        b->started_ = true;
        b->Start();
    }
}

template <class F> void Engine::ForEachRunnable(F&& call) {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || !b->enabled_) continue;
        GameObject& go = b->gameObject();
        if (go.destroyPending() || !go.activeInHierarchy()) continue;
        call(b);
    }
}

void Engine::BroadcastApplicationPause(bool paused) {
    size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->awoken_) continue;
        GameObject& go = b->gameObject();
        if (go.destroyPending() || !go.activeInHierarchy()) continue;
        b->OnApplicationPause(paused);
    }
}

void Engine::EndOfFrame() {
    DestroyDue();
    ProcessDestroys();
    SwitchIfLoaded();
    CompactBehaviours();
}

} // namespace th
