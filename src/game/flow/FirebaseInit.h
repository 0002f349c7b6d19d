#pragma once
// The start-up screen, the first the game shows. It waits for a network (the no-connection
// panel shows meanwhile and the test repeats every 1.5 s), starts the app services, asks the
// services hub for the cross-promotion data when that is due, and loads the menu "Splash".
// The loading label animates throughout.
//
// The app services' dependency check completes on a worker thread; its outcome reaches this
// screen only through two atomic flags held jointly with the check, so a check that ends after
// the screen is gone touches nothing of it. A failed check is logged as an error and start-up
// goes on into the menu without the app services (analytics stays off).

#include "engine/core/Behaviour.h"
#include "engine/ui/Text.h"
#include "game/flow/LocalDateTime.h"

#include <atomic>
#include <functional>
#include <memory>

namespace th {

class NoInternet_Panel;

class FirebaseInit : public Behaviour {
public:
    // Written under "DateTime" at every start; the fetch is requested when the clock reads at
    // least two whole days after it.
    static constexpr const char* kFetchReference = "08/09/2020 02:27:17";
    // The device's local clock; tests put their own in and restore LocalDateTime::Now.
    static std::function<LocalDateTime()> clock;

    Ref<NoInternet_Panel> noInternet_Panel;
    Ref<Text> loadingText;

    // True once the app services reported their dependencies available; never false again.
    bool isInited() const { return check_->isInited.load(std::memory_order_acquire); }

    void Start() override;
    // Starts the app services' dependency check; its outcome arrives later, maybe on a worker.
    void InitializeFirebase();

    void Reflect(Fields& f) override;

private:
    struct CheckState {
        std::atomic<bool> isInited{false};
        std::atomic<bool> failed{false};
    };

    Routine CheckInternetConnection();
    Routine LoadingFirebase();
    bool FetchIsDue() const;

    std::shared_ptr<CheckState> check_ = std::make_shared<CheckState>();
};

} // namespace th
