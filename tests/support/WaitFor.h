#pragma once
// Polls a condition from a test thread until it holds or `limit` has passed. For waiting on
// workers and servers; never for asserting how fast something is.

#include <chrono>
#include <thread>

namespace th::test {

template <class Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

} // namespace th::test
