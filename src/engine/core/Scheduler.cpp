/*
 * Runs coroutine routines and delayed calls for behaviours. Start takes over a routine's
 * coroutine, runs it to its first wait and keeps a record, whose wait ResumeRoutines tests in
 * later frames. An empty handle marks a record as ended, and a null owner does so for a delayed
 * call. Ended entries stay in their vectors until a sweep, so the loops' indexes hold while
 * callbacks add or cancel work.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace th {

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
    // Destroying a coroutine that is not suspended is undefined behaviour, so a running one is
    // passed over.
    for (auto& r : routines_)
        if (r->handle && !r->running) r->handle.destroy();
    routines_.clear();
    invokes_.clear();
}

RoutineHandle Scheduler::Start(Behaviour* owner, Routine routine) {
    auto handle = routine.Release();
    if (!handle) return {};
    if (!owner->gameObject().activeInHierarchy()) {
        Log::Warning("Routine not started: " + owner->gameObject().name() + " is inactive");
        handle.destroy();
        // The empty handle counts as done, so a routine that waits on it is not held up.
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    state->handle = handle;
    state->owner = owner;
    // Needed before the first resume: each co_await writes its wait through this pointer.
    handle.promise().state = state.get();
    // Recorded before it runs, so that a StopAll made by the routine itself finds it.
    routines_.push_back(state);

    state->running = true;
    handle.resume();
    state->running = false;
    if (state->error) {
        Log::Error("A routine of " + owner->gameObject().name() + " failed and ended");
        state->finished = true;
    }
    if (handle.done()) state->finished = true;
    if (state->finished || state->stopped) {
        handle.destroy();
        state->handle = {};
    }
    return RoutineHandle(state);
}

void Scheduler::Stop(const RoutineHandle& routine) {
    auto& s = routine.state();
    if (!s || s->finished || s->stopped) return;
    s->stopped = true;
    s->until = nullptr; // lets go of what it waited for (a download aborts at once)
    // A routine that stops itself is still executing; Start or ResumeRoutines destroys it once it
    // has suspended.
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = {};
    }
}

void Scheduler::StopAll(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) Stop(RoutineHandle(r));
}

void Scheduler::ResumeRoutines(uint64_t frame, double gameTime) {
    // Routines started during this pass are appended beyond count and first looked at in a later
    // one.
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->stopped || !s->handle) continue;
        // A wait begun in frame 10 is first tested in frame 11, even one of 0 seconds.
        if (frame <= s->waitFrame) continue;
        bool ready = false;
        switch (s->wait) {
        case RoutineState::Wait::None:
        case RoutineState::Wait::NextFrame: ready = true; break;
        // A 0.5 s wait begun at 2.0 is over at 2.499995, since 0.499995 + 0.00001 reaches 0.5.
        case RoutineState::Wait::Seconds: ready = gameTime - s->startTime + Time::kEpsilon >= s->seconds; break;
        case RoutineState::Wait::Until: ready = !s->until || s->until(); break;
        }
        if (!ready || s->stopped) continue;
        // Cleared before resuming, because the next co_await may store a new condition here.
        s->until = nullptr;
        s->running = true;
        s->handle.resume();
        s->running = false;
        if (s->error) {
            Log::Error("A routine of " + s->owner->gameObject().name() + " failed and ended");
            s->finished = true;
        }
        if (s->handle.done()) s->finished = true;
        if (s->finished || s->stopped) {
            s->handle.destroy();
            s->handle = {};
        }
    }
    std::erase_if(routines_, [](auto& s) { return !s->handle; });
}

void Scheduler::AddInvoke(Behaviour* owner, std::string key, std::function<void()> call, double due,
                          uint64_t frame) {
    invokes_.push_back({owner, std::move(key), std::move(call), due, frame});
}

// Only marks the entries, so that cancelling from inside a running call does not shift the indexes
// RunInvokes is using.
void Scheduler::CancelInvokes(const Behaviour* owner, const std::string* key) {
    for (auto& inv : invokes_)
        if (inv.owner == owner && (!key || inv.key == *key)) inv.owner = nullptr;
}

bool Scheduler::HasInvoke(const Behaviour* owner, const std::string* key) const {
    return std::any_of(invokes_.begin(), invokes_.end(),
                       [&](auto& inv) { return inv.owner == owner && (!key || inv.key == *key); });
}

void Scheduler::RunInvokes(uint64_t frame, double gameTime) {
    size_t count = invokes_.size();
    for (size_t i = 0; i < count; ++i) {
        Invocation& inv = invokes_[i];
        if (!inv.owner || frame <= inv.frame || gameTime + Time::kEpsilon < inv.due) continue;
        // Moved out first: if the call adds an invoke, the vector may reallocate and leave inv
        // dangling.
        auto call = std::move(inv.call);
        inv.owner = nullptr; // cleared before the call: the call may add more invokes
        call();
    }
    std::erase_if(invokes_, [](auto& inv) { return !inv.owner; });
}

void Scheduler::DropEnded() {
    std::erase_if(routines_, [](auto& s) { return !s->handle; });
    std::erase_if(invokes_, [](auto& inv) { return !inv.owner; });
}

} // namespace th
