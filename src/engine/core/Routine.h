#pragma once
// Timed routines as C++20 coroutines. A member function returning Routine may co_await:
//   WaitForSeconds{0.5f}     game seconds (stalls while the time scale is 0)
//   WaitForNextFrame{}       the next frame
//   WaitUntil{[&]{...}}      a condition, tested once per frame even at time scale 0
//   anything with IsDone()   (held by shared_ptr or as a RoutineHandle): until it is done
// Start one with Behaviour::StartRoutine. Any wait resumes in a later frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace th {

class Behaviour;

struct WaitForSeconds {
    float seconds;
};
struct WaitForNextFrame {};
struct WaitUntil {
    std::function<bool()> condition;
};

// The scheduler's record of one running routine.
struct RoutineState {
    enum class Wait { None, Seconds, NextFrame, Until };
    std::coroutine_handle<> handle;
    Behaviour* owner = nullptr;
    Wait wait = Wait::None;
    double startTime = 0;
    float seconds = 0;
    uint64_t waitFrame = 0;
    std::function<bool()> until;
    bool running = false;
    bool finished = false;
    bool stopped = false;
    std::exception_ptr error;
};

class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    // Finished, stopped, or never ran.
    bool IsDone() const { return !state_ || state_->finished || state_->stopped; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    explicit operator bool() const { return bool(state_); }

private:
    std::shared_ptr<RoutineState> state_;
};

template <class T>
concept HasIsDone = requires(const T& t) {
    { t.IsDone() } -> std::convertible_to<bool>;
};

class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {
            if (state) state->error = std::current_exception();
        }

        struct Awaiter {
            promise_type* promise;
            RoutineState::Wait kind;
            float seconds = 0;
            std::function<bool()> until;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<>) noexcept;
            void await_resume() const noexcept {}
        };
        Awaiter await_transform(WaitForSeconds w) { return {this, RoutineState::Wait::Seconds, w.seconds, {}}; }
        Awaiter await_transform(WaitForNextFrame) { return {this, RoutineState::Wait::NextFrame, 0, {}}; }
        Awaiter await_transform(WaitUntil w) {
            return {this, RoutineState::Wait::Until, 0, std::move(w.condition)};
        }
        template <HasIsDone T> Awaiter await_transform(std::shared_ptr<T> pending) {
            return {this, RoutineState::Wait::Until, 0, [p = std::move(pending)] { return !p || p->IsDone(); }};
        }
        Awaiter await_transform(RoutineHandle other) {
            return {this, RoutineState::Wait::Until, 0, [o = std::move(other)] { return o.IsDone(); }};
        }
    };

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

} // namespace th
