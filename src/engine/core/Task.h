#pragma once
// Work on a worker thread that a routine can wait for without blocking the frame:
//     auto task = RunInBackground([path] { return ReadFile(path); });
//     co_await task;                  // resumes in the first frame after it is done
//     use(task->Result());
// The worker shares only the task record with the main thread; the result is read on the main
// thread once IsDone() is true. Workers are detached; BackgroundWorkRunning() counts those not
// yet finished, so shutdown (and a test's clean-up) can wait for the last one to leave.

#include <atomic>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

namespace th {

namespace detail {
inline std::atomic<int> backgroundWork{0};
} // namespace detail

inline int BackgroundWorkRunning() { return detail::backgroundWork.load(std::memory_order_acquire); }

// Waits (blocking, for shutdown) until no worker is running or `limit` has passed; true when idle.
inline bool WaitForBackgroundWork(std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (BackgroundWorkRunning() > 0) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

template <class T> class Task {
public:
    bool IsDone() const { return done_.load(std::memory_order_acquire); }
    // The value the work returned. Only after IsDone(); rethrows what the work threw.
    T& Result() {
        if (error_) std::rethrow_exception(error_);
        return *value_;
    }
    bool Failed() const { return IsDone() && error_; }

private:
    template <class F> friend auto RunInBackground(F work) -> std::shared_ptr<Task<std::invoke_result_t<F>>>;
    std::optional<T> value_;
    std::exception_ptr error_;
    std::atomic<bool> done_{false};
};

template <class F> auto RunInBackground(F work) -> std::shared_ptr<Task<std::invoke_result_t<F>>> {
    using T = std::invoke_result_t<F>;
    auto task = std::make_shared<Task<T>>();
    detail::backgroundWork.fetch_add(1, std::memory_order_acq_rel);
    try {
        std::thread([task, work = std::move(work)]() mutable {
            {
                // The work's captures die at the end of this block, before the count goes down.
                F job = std::move(work);
                try {
                    task->value_.emplace(job());
                } catch (...) {
                    task->error_ = std::current_exception();
                }
            }
            task->done_.store(true, std::memory_order_release);
            detail::backgroundWork.fetch_sub(1, std::memory_order_acq_rel);
        }).detach();
    } catch (...) {
        detail::backgroundWork.fetch_sub(1, std::memory_order_acq_rel);
        throw;
    }
    return task;
}

} // namespace th
