/*
 * Records in the routine's state what it now waits for and when that wait began, for
 * Scheduler::ResumeRoutines to test.
 */
#include "engine/core/Routine.h"

#include "engine/core/Engine.h"

namespace th {

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<>) noexcept {
    RoutineState& s = *promise->state;
    Engine& engine = Engine::Current();
    s.wait = kind;
    s.seconds = seconds;
    s.until = std::move(until);
    s.startTime = engine.gameTime();
    s.waitFrame = engine.frameCount();
}

} // namespace th
