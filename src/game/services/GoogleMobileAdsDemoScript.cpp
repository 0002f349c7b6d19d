/*
 * Connects the game to the rewarded-video SDK and passes on store-page, analytics and
 * cross-promotion calls. Awake settles which object is the hub and loads its settings; Start then
 * subscribes to the SDK's events and initialises it. Show_R parks a request in pending before the
 * video is shown; the rewarded event takes it out through GrantReward and runs its grant, while a
 * failed showing discards it. The opened and closed events pause and resume the game around the
 * video.
 */
#include "game/services/GoogleMobileAdsDemoScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Settings.h"
#include "engine/net/UrlOpener.h"
#include "packages/appservices/Analytics.h"

namespace th {

Ref<GoogleMobileAdsDemoScript> GoogleMobileAdsDemoScript::Instance;
std::string GoogleMobileAdsDemoScript::appKey;
std::string GoogleMobileAdsDemoScript::applink;

namespace {
constexpr const char* kNoVideo = "Video is not Available, Please try after sometime.";
constexpr const char* kEngineVersion = "Trailhaul engine 1.0";
} // namespace

void GoogleMobileAdsDemoScript::Awake() {
    // A second hub destroys its own object and returns before touching the shared settings, so the
    // first one stays in charge.
    if (Instance && Instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    appKey = Settings::GetString("ads.appKey");
    applink = Settings::GetString("store.gamePage");
    promotion.Configure(applink);
    DontDestroyOnLoad(&gameObject());
}

void GoogleMobileAdsDemoScript::Start() {
    ads::RewardedVideoSdk& sdk = ads::RewardedVideoSdk::Get();
    sdk.SetClientSideCallbacks(true);
    std::string id = sdk.AdvertiserId();
    Log::Info("Advertiser id: " + id);
    Log::Info("Validating the ads integration");
    sdk.ValidateIntegration();
    sdk.SetUserId(id);
    Log::Info(std::string("Engine version: ") + kEngineVersion);
    // The handlers go on before Init, so that events raised during initialisation already find
    // them. OnDestroy must remove each one added here.
    sdk.onOpened.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdOpenedEvent);
    sdk.onClosed.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdClosedEvent);
    sdk.onAvailabilityChanged.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAvailabilityChangedEvent);
    sdk.onStarted.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdStartedEvent);
    sdk.onEnded.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdEndedEvent);
    sdk.onRewarded.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdRewardedEvent);
    sdk.onShowFailed.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdShowFailedEvent);
    sdk.onClicked.Add(this, &GoogleMobileAdsDemoScript::RewardedVideoAdClickedEvent);
    sdk.Init(appKey);
}

void GoogleMobileAdsDemoScript::OnDestroy() {
    ads::RewardedVideoSdk& sdk = ads::RewardedVideoSdk::Get();
    sdk.onOpened.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdOpenedEvent);
    sdk.onClosed.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdClosedEvent);
    sdk.onAvailabilityChanged.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAvailabilityChangedEvent);
    sdk.onStarted.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdStartedEvent);
    sdk.onEnded.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdEndedEvent);
    sdk.onRewarded.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdRewardedEvent);
    sdk.onShowFailed.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdShowFailedEvent);
    sdk.onClicked.Remove(this, &GoogleMobileAdsDemoScript::RewardedVideoAdClickedEvent);
}

void GoogleMobileAdsDemoScript::OnApplicationPause(bool paused) { ads::RewardedVideoSdk::Get().OnApplicationPause(paused); }

void GoogleMobileAdsDemoScript::Show_R(RewardedVideoRequest request) {
    ads::RewardedVideoSdk& sdk = ads::RewardedVideoSdk::Get();
    if (sdk.IsRewardedVideoAvailable()) {
        // Stored before the SDK is called, so that an event raised during the call already finds
        // it. It replaces any earlier request whose reward has not arrived.
        pending = std::move(request);
        sdk.ShowRewardedVideo();
        return;
    }
    // pending is left as it was: a request that could not be shown never becomes the one rewarded.
    if (request.noVideo) request.noVideo(kNoVideo);
}

void GoogleMobileAdsDemoScript::RateUs() { UrlOpener::Open(applink); }

void GoogleMobileAdsDemoScript::MoreGames() { UrlOpener::Open(Settings::GetString("store.developerPage")); }

void GoogleMobileAdsDemoScript::GetData() {
    Log::Info("Cross-promotion data requested");
    promotion.Fetch(*this);
}

void GoogleMobileAdsDemoScript::GetMarketingGame() {
    promotion.PickGame(*this);
}

Texture GoogleMobileAdsDemoScript::TakeEarlyPopUp() {
    return promotion.TakeEarlyPopUp();
}

void GoogleMobileAdsDemoScript::LogEvent(const std::string& eventname, const std::string& eventAction,
                                         const std::string& eventLabel, int) {
    // The action becomes the parameter's name and the label its value.
    appservices::Analytics::LogEvent(eventname, {{eventAction, eventLabel}});
}

// Mutes the game's audio and stops scaled time while the video is on screen; the closed event
// lifts the pause and sets the scale to 1.
void GoogleMobileAdsDemoScript::RewardedVideoAdOpenedEvent() {
    Log::Info("RewardedVideoAdOpenedEvent");
    AudioListener::SetPause(true);
    Time::SetTimeScale(0);
}

// Leaves pending alone, so a reward reported after the video closes is still granted.
void GoogleMobileAdsDemoScript::RewardedVideoAdClosedEvent() {
    Log::Info("RewardedVideoAdClosedEvent");
    AudioListener::SetPause(false);
    Time::SetTimeScale(1);
}

// The value is only logged; Show_R asks the SDK afresh at each request.
void GoogleMobileAdsDemoScript::RewardedVideoAvailabilityChangedEvent(bool canShowAd) {
    Log::Info(std::string("RewardedVideoAvailabilityChangedEvent, value = ") + (canShowAd ? "true" : "false"));
}

void GoogleMobileAdsDemoScript::RewardedVideoAdStartedEvent() { Log::Info("RewardedVideoAdStartedEvent"); }

void GoogleMobileAdsDemoScript::RewardedVideoAdEndedEvent() { Log::Info("RewardedVideoAdEndedEvent"); }

// The SDK's amount and name only go to the log. What the player receives is decided by the grant
// stored with the request.
void GoogleMobileAdsDemoScript::RewardedVideoAdRewardedEvent(ads::Placement ssp) {
    Log::Info("RewardedVideoAdRewardedEvent, amount = " + std::to_string(ssp.rewardAmount) + " name = " + ssp.rewardName);
    GrantReward();
}

void GoogleMobileAdsDemoScript::RewardedVideoAdShowFailedEvent(ads::AdError error) {
    Log::Info("RewardedVideoAdShowFailedEvent, code :" + std::to_string(error.code) +
              ", description : " + error.description);
    // No reward follows a video that was never shown.
    pending.reset();
}

void GoogleMobileAdsDemoScript::RewardedVideoAdClickedEvent(ads::Placement ssp) {
    Log::Info("RewardedVideoAdClickedEvent, name = " + ssp.rewardName);
}

void GoogleMobileAdsDemoScript::GrantReward() {
    std::optional<RewardedVideoRequest> request = std::move(pending);
    // Moving from an optional leaves it holding a moved-from value, so it needs the reset to
    // become empty. Clearing it before the grant runs means that a repeated reward event grants
    // nothing, and that a new request made inside the grant is not wiped out.
    pending.reset();
    // The optional is tested first, since the other two checks dereference it.
    if (!request || !request->requester || !request->grant) {
        Log::Warning("A video reward arrived with neither the menu nor a mission open; nothing was granted");
        return;
    }
    request->grant();
}

} // namespace th
