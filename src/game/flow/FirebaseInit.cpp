/*
 * Start launches three routines that run side by side: one polls for a network and then starts the
 * dependency check, one waits for the outcome and loads the menu, and one animates the label. The
 * first two meet only in the flags of check_, which the check's continuation sets. Either flag
 * lets the menu load.
 */
#include "game/flow/FirebaseInit.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/net/Reachability.h"
#include "engine/ui/Screen.h"
#include "game/flow/LoadingTextAnim.h"
#include "game/services/GoogleMobileAdsDemoScript.h"
#include "game/shared/NoInternet_Panel.h"
#include "game/state/Progress.h"
#include "packages/appservices/App.h"
#include "packages/appservices/DependencyCheck.h"

#include <string>

namespace th {

std::function<LocalDateTime()> FirebaseInit::clock = LocalDateTime::Now;

void FirebaseInit::Start() {
    Log::Info("Local time: " + clock().ToString());
    // Must come before LoadingFirebase starts, since FetchIsDue reads this value back from
    // Progress.
    Progress::SetFetchReference(kFetchReference);
    StartRoutine(CheckInternetConnection());
    StartRoutine(LoadingFirebase());
    StartRoutine(LoadingTextAnim(this, loadingText));
}

Routine FirebaseInit::CheckInternetConnection() {
    for (;;) {
        co_await WaitForSeconds{0.5f};
        Log::Info("Checking Internet Connection !");
        if (Reachability::IsReachable()) {
            Log::Info("Internet is Connected !");
            // The isOpen tests here and below keep the panel from being opened or closed again on
            // each pass.
            if (noInternet_Panel && noInternet_Panel->isOpen) noInternet_Panel->OffPanel();
            InitializeFirebase();
            co_return;
        }
        Log::Info("Internet is not Connected");
        if (noInternet_Panel && !noInternet_Panel->isOpen) noInternet_Panel->ShowPanel();
        co_await WaitForSeconds{1.0f};
    }
}

void FirebaseInit::InitializeFirebase() {
    Log::Info("Initialising the app services");
    auto pending = appservices::CheckAndFixDependenciesAsync();
    // The continuation may run on the check's worker thread: it keeps the shared flags alive
    // and touches nothing else of this screen.
    pending->ContinueWith([state = check_](appservices::DependencyStatus status) {
        if (status != appservices::DependencyStatus::Available) {
            Log::Error(std::string("Could not resolve all app services dependencies: ") +
                       appservices::StatusName(status));
            state->failed.store(true, std::memory_order_release);
            return;
        }
        Log::Info("App services initialised");
        // Comes before the flag is set. The release store pairs with the acquire loads, so a
        // reader that sees isInited true also sees the effects of this call.
        appservices::App::DefaultInstance();
        state->isInited.store(true, std::memory_order_release);
    });
}

bool FirebaseInit::FetchIsDue() const {
    auto stored = LocalDateTime::ParseExact(Progress::FetchReference());
    if (!stored) {
        Log::Warning("\"DateTime\" does not hold a MM/dd/yyyy HH:mm:ss time; the cross-promotion data is not fetched");
        return false;
    }
    // 47 h 59 min 59 s after the stored time is 1 whole day and not due; 48 h is 2 and due. A
    // clock set earlier than the stored time gives zero or less, so nothing is fetched.
    return WholeDaysBetween(*stored, clock()) > 1;
}

// Without a network no check starts and neither flag is set, so this keeps looping until
// CheckInternetConnection gets through.
Routine FirebaseInit::LoadingFirebase() {
    for (;;) {
        co_await WaitForSeconds{0.5f};
        // The player may watch this screen for a while without touching it.
        Screen::SetSleepTimeout(Screen::kNeverSleep);
        if (check_->isInited.load(std::memory_order_acquire)) break;
        if (check_->failed.load(std::memory_order_acquire)) {
            // Waiting would keep the player here for ever; the game runs without the services.
            Log::Warning("Going on without the app services; analytics stays off");
            break;
        }
    }
    // The menu load follows after a fixed 0.5 s, whether or not the data was requested.
    if (FetchIsDue() && GoogleMobileAdsDemoScript::Instance) GoogleMobileAdsDemoScript::Instance->GetData();
    co_await WaitForSeconds{0.5f};
    SceneManager::LoadSceneAsync("Splash");
}

void FirebaseInit::Reflect(Fields& f) {
    f("noInternet_Panel", noInternet_Panel);
    f("loadingText", loadingText);
}

} // namespace th
