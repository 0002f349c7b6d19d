#pragma once
// Routines and delayed calls of the running behaviours. The engine owns one and, in its frame,
// resumes the routines whose wait is over and then runs the calls that are due (Frame.cpp).
// Behaviours reach it through their StartRoutine and Invoke.

#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace th {

class Behaviour;

class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs the routine at once up to its first wait. On an inactive owner nothing runs and a
    // warning is logged.
    RoutineHandle Start(Behaviour* owner, Routine routine);
    void Stop(const RoutineHandle& routine);
    void StopAll(const Behaviour* owner);
    // Routines whose wait is over by this frame and game time resume, in the order they started.
    void ResumeRoutines(uint64_t frame, double gameTime);

    // `call` runs at the first frame after `frame` at which game time reaches `due`.
    void AddInvoke(Behaviour* owner, std::string key, std::function<void()> call, double due, uint64_t frame);
    // A null key cancels (or asks for) all of the owner's calls.
    void CancelInvokes(const Behaviour* owner, const std::string* key);
    bool HasInvoke(const Behaviour* owner, const std::string* key) const;
    void RunInvokes(uint64_t frame, double gameTime);

    // Forgets the records of routines and calls that have ended (after a scene switch).
    void DropEnded();
    // Ends every routine and call at once (the engine going).
    void Clear();

private:
    struct Invocation {
        Behaviour* owner; // null once run or cancelled
        std::string key;
        std::function<void()> call;
        double due;
        uint64_t frame;
    };

    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<Invocation> invokes_;
};

} // namespace th
