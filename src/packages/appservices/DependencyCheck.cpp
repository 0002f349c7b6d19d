/*
 * Checks on a background task whether the user data folder can be written to, and hands the status
 * over through a shared PendingCheck. The worker calls Complete(), while the other side polls
 * IsDone() or leaves a continuation; one mutex decides which of the two came first, so the
 * continuation runs whether it is attached before or after completion.
 */
#include "packages/appservices/DependencyCheck.h"

#include "engine/core/Task.h"
#include "engine/io/Settings.h"
#include "engine/io/UserData.h"

#include <array>
#include <chrono>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace th::appservices {
namespace {

// Serves the lookup in both directions. A new status needs an entry and a larger array size, or
// StatusName() reports it as "UnavailableOther".
constexpr std::array<std::pair<DependencyStatus, const char*>, 8> kNames = {{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

DependencyStatus Examine(const std::string& dataDir) {
    // A folder that cannot be provided counts as missing; one that exists but refuses writing is a
    // permission problem.
    if (!EnsureDirectory(dataDir)) return DependencyStatus::UnavailableMissing;
    return access(dataDir.c_str(), W_OK) == 0 ? DependencyStatus::Available : DependencyStatus::UnavailablePermission;
}

} // namespace

const char* StatusName(DependencyStatus status) {
    for (auto& [s, name] : kNames)
        if (s == status) return name;
    return "UnavailableOther";
}

std::optional<DependencyStatus> StatusFromName(const std::string& name) {
    for (auto& [s, n] : kNames)
        if (name == n) return s;
    return std::nullopt;
}

bool PendingCheck::IsDone() const {
    std::lock_guard lock(mutex_);
    return status_.has_value();
}

DependencyStatus PendingCheck::Result() const {
    std::lock_guard lock(mutex_);
    // Before completion this gives UnavailableOther, which looks the same as a real result, so ask
    // IsDone() first.
    return status_.value_or(DependencyStatus::UnavailableOther);
}

void PendingCheck::ContinueWith(std::function<void(DependencyStatus)> continuation) {
    std::unique_lock lock(mutex_);
    if (!status_) {
        // There is one slot: a second continuation attached before completion replaces the first.
        continuation_ = std::move(continuation);
        return;
    }
    DependencyStatus status = *status_;
    // The mutex is not recursive, so it is released before the call; a continuation that asks
    // IsDone() or Result() would otherwise deadlock.
    lock.unlock();
    continuation(status);
}

void PendingCheck::Complete(DependencyStatus status) {
    std::function<void(DependencyStatus)> continuation;
    {
        std::lock_guard lock(mutex_);
        status_ = status;
        // Moved out under the lock and called after it, for the same reason as in ContinueWith().
        continuation = std::move(continuation_);
    }
    if (continuation) continuation(status);
}

std::shared_ptr<PendingCheck> CheckAndFixDependenciesAsync() {
    auto pending = std::make_shared<PendingCheck>();
    // Settings are read here, on the main thread; the worker gets plain values.
    std::optional<DependencyStatus> forced;
    std::string forcedName = Settings::GetString("appServices.forceStatus");
    // A forced name that matches no status becomes UnavailableInvalid instead of being ignored.
    if (!forcedName.empty()) forced = StatusFromName(forcedName).value_or(DependencyStatus::UnavailableInvalid);
    auto delay = std::chrono::duration<double>(Settings::GetNumber("appServices.checkSeconds", 0.2));
    std::string dataDir = UserDataDir();
    // The task holds its own share of `pending`, so the check can finish even if the caller drops
    // the returned pointer.
    RunInBackground([pending, forced, delay, dataDir] {
        std::this_thread::sleep_for(delay);
        // The argument of value_or() is evaluated first, so the folder is examined, and created if
        // needed, even when a status is forced.
        pending->Complete(forced.value_or(Examine(dataDir)));
        return true;
    });
    return pending;
}

} // namespace th::appservices
