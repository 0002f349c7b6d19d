#pragma once
// A rewarded-video advertising SDK for a game that has none to talk to: videos become
// available a few seconds after initialisation and after each show; showing one puts up a
// full-screen overlay whose countdown cannot be skipped; when it runs out the video has ended,
// the reward event fires and a close button appears. Events are delivered on the main thread,
// from the frame after the call that caused them, in the usual order: opened, started, ended,
// rewarded, closed (or rewarded after closed, by setting). The clock is real time, since the
// game's time scale is 0 while a video plays; it stops while the application is paused.
//
// Settings (Settings.h, all optional): ads.availableAfterSeconds (3), ads.videoSeconds (5),
// ads.neverAvailable (false), ads.failShow (false), ads.rewardAfterClose (false),
// ads.rewardName ("Coins"), ads.rewardAmount (100).

#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <deque>
#include <functional>
#include <string>

namespace th::ads {

struct Placement {
    std::string rewardName;
    int rewardAmount = 0;
};

struct AdError {
    int code = 0;
    std::string description;
};

struct AdsOptions {
    double availableAfterSeconds = 3;
    double videoSeconds = 5;
    bool neverAvailable = false;
    bool failShow = false;
    bool rewardAfterClose = false;
    Placement placement{"Coins", 100};
    static AdsOptions FromSettings();
};

// What the overlay shows, for the renderer and for whoever presses its close button.
struct Overlay {
    bool visible = false;
    double secondsLeft = 0; // countdown; 0 once the close button is there
    bool canClose = false;
};

class AdsDispatcher;

class RewardedVideoSdk {
public:
    // The process-wide SDK, as a real SDK is.
    static RewardedVideoSdk& Get();

    void SetClientSideCallbacks(bool enabled);
    // A random identifier made once per installation and kept in the user data folder.
    std::string AdvertiserId();
    // Logs what the SDK sees of its own set-up.
    void ValidateIntegration();
    void SetUserId(const std::string& id);

    Event<> onOpened;
    Event<> onClosed;
    Event<bool> onAvailabilityChanged;
    Event<> onStarted;
    Event<> onEnded;
    Event<Placement> onRewarded;
    Event<AdError> onShowFailed;
    Event<Placement> onClicked;

    // The key must be 8 lowercase hexadecimal characters; otherwise an error is logged and no
    // video ever becomes available. Reads the options from the settings.
    void Init(const std::string& appKey);
    void Init(const std::string& appKey, const AdsOptions& options);
    bool IsRewardedVideoAvailable() const { return available_; }
    // The outcome comes back only as events.
    void ShowRewardedVideo();
    void OnApplicationPause(bool paused);

    const Overlay& overlay() const { return overlay_; }
    // The player's press on the overlay's close button; ignored until it is shown.
    void PressClose();
    // The player's tap on the video itself.
    void ClickVideo();

    // Advances the SDK's clock and delivers due events. Called every frame by its dispatcher.
    void Tick(double realSeconds);
    // Back to a new, uninitialised SDK with no listeners (tests).
    void Reset();
    bool initialized() const { return initialized_; }

private:
    RewardedVideoSdk() = default;
    void Queue(std::function<void()> event) { pending_.push_back(std::move(event)); }
    void SetAvailable(bool available);
    void EnsureDispatcher();

    AdsOptions options_;
    bool initialized_ = false;
    bool validKey_ = false;
    bool clientSideCallbacks_ = false;
    bool paused_ = false;
    bool available_ = false;
    bool playing_ = false;
    bool ended_ = false;
    double availableIn_ = -1; // seconds until a video loads; negative: none coming
    std::string userId_;
    std::string advertiserId_;
    Overlay overlay_;
    std::deque<std::function<void()>> pending_;
    Ref<AdsDispatcher> dispatcher_;
};

} // namespace th::ads
