/*
 * Creates the shared app on first request and records that in an atomic flag, so Exists() can ask
 * without creating it.
 */
#include "packages/appservices/App.h"

#include <atomic>

namespace th::appservices {
namespace {
std::atomic<bool> created{false};
}

App& App::DefaultInstance() {
    static App app;
    created.store(true, std::memory_order_release);
    return app;
}

bool App::Exists() { return created.load(std::memory_order_acquire); }

} // namespace th::appservices
