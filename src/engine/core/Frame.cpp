// The frame. One Engine::Step runs these phases, in this order:
//   1. time      frame delta = min(real delta, 0.3333 s) x time scale; game time advances
//   2. input     systems read devices; widgets dispatch clicks
//   3. start     Start of every enabled behaviour on an active object not started yet
//   4. fixed     0..n steps of 0.02 s catching up with game time: FixedUpdate, then each
//                system's FixedStep (physics step, trigger and collision callbacks); a scene
//                switch starts the count afresh, so a new scene begins on a step boundary
//   5. update    Update
//   6. routines  routines whose wait is over resume (next frame, time, condition)
//   7. invokes   delayed calls that are due
//   8. late      LateUpdate
//   9. animate   animation clips and the IK pass
//  10. render
//  11. end       deferred destruction, then a pending scene switch
// Objects created during a phase are not visited by that phase; their Start comes next frame.
// FixedUpdate, Update and LateUpdate reach only behaviours whose type overrides them, through
// one list per phase that changes as behaviours are enabled, activated or destroyed.

#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cassert>

namespace th {
namespace {

// Awake on an object that is active and not going: one the frame may call.
bool AwakeAndLive(const Behaviour& b) {
    const GameObject& go = b.gameObject();
    return b.awoken() && !go.destroyPending() && go.activeInHierarchy();
}

} // namespace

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
        ForEachRunnable(fixedUpdaters_, [](Behaviour* b) { b->FixedUpdate(); });
        for (EngineSystem* s : systems_) s->FixedStep(Time::kFixedDeltaTime);
        inFixedStep_ = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    ForEachRunnable(updaters_, [](Behaviour* b) { b->Update(); });
    scheduler_.ResumeRoutines(frame_, gameTime_);
    scheduler_.RunInvokes(frame_, gameTime_);
    ForEachRunnable(lateUpdaters_, [](Behaviour* b) { b->LateUpdate(); });

    for (EngineSystem* s : systems_) s->Animate(deltaTime_);
    for (EngineSystem* s : systems_) s->Render();

    EndOfFrame();
}

void Engine::RunStarts() {
    unstarted_.ForEach(nextOrder_, [this](Behaviour* b) {
        if (!b->enabled_ || !AwakeAndLive(*b)) return;
        b->started_ = true;
        unstarted_.Erase(b);
        Relist(b);
        b->Start();
    });
}

// A phase's list holds exactly the behaviours it calls (Relist keeps it so); builds with
// assertions check that.
template <class F> void Engine::ForEachRunnable(BehaviourList& list, F&& call) {
    list.ForEach(nextOrder_, [&call](Behaviour* b) {
        assert(Runnable(*b) && "a phase list holds a behaviour that should not run");
        call(b);
    });
}

void Engine::BroadcastApplicationPause(bool paused) {
    behaviours_.ForEach(nextOrder_, [paused](Behaviour* b) {
        if (AwakeAndLive(*b)) b->OnApplicationPause(paused);
    });
}

void Engine::EndOfFrame() {
    DestroyDue();
    ProcessDestroys();
    SwitchIfLoaded();
}

} // namespace th
