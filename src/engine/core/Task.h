#pragma once
// Work on a worker thread that a routine can wait for without blocking the frame:
//     auto task = RunInBackground([path] { return ReadFile(path); });
//     co_await task;                  // resumes in the first frame after it is done
//     use(task->Result());
// The worker shares only the task record with the main thread; the result is read on the main
// thread once IsDone() is true.

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

namespace th {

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
    std::thread([task, work = std::move(work)]() mutable {
        try {
            task->value_.emplace(work());
        } catch (...) {
            task->error_ = std::current_exception();
        }
        task->done_.store(true, std::memory_order_release);
    }).detach();
    return task;
}

} // namespace th
