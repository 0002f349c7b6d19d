#pragma once
// The app-services SDK's start-up check: it looks at what the services need on this device
// (a user data folder they can write to) on a worker thread and yields a status. A
// continuation attached to the pending check runs on that worker thread when it completes, or
// at once on the caller's thread if it already has.
// Settings: appServices.forceStatus (a status name, for tests), appServices.checkSeconds (0.2).

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace th::appservices {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* StatusName(DependencyStatus status);
std::optional<DependencyStatus> StatusFromName(const std::string& name);

class PendingCheck {
public:
    bool IsDone() const;
    // Only once done.
    DependencyStatus Result() const;
    void ContinueWith(std::function<void(DependencyStatus)> continuation);

    // Called by the worker that ran the check.
    void Complete(DependencyStatus status);

private:
    mutable std::mutex mutex_;
    std::optional<DependencyStatus> status_;
    std::function<void(DependencyStatus)> continuation_;
};

// Starts the check on a worker thread; returns at once.
std::shared_ptr<PendingCheck> CheckAndFixDependenciesAsync();
// Blocks until every check started so far has ended. The workers outlive the engine (a check
// creates the player's data folder), so tests call this before they remove that folder.
void WaitForRunningChecks();

} // namespace th::appservices
