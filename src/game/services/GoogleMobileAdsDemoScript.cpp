#include "game/services/GoogleMobileAdsDemoScript.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Reachability.h"
#include "engine/net/UrlOpener.h"
#include "engine/net/WebRequest.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelCompletePanel.h"
#include "game/gameplay/LevelFailedPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/Message_Panel.h"
#include "game/menu/UIManager.h"
#include "game/promo/API.h"
#include "game/promo/MarketingPanel.h"
#include "game/promo/PromotionExport.h"
#include "game/services/RewardedVideos.h"
#include "game/state/PrefKeys.h"
#include "packages/appservices/Analytics.h"

namespace th {

Ref<GoogleMobileAdsDemoScript> GoogleMobileAdsDemoScript::Instance;
std::string GoogleMobileAdsDemoScript::appKey;
std::string GoogleMobileAdsDemoScript::applink;

namespace {
constexpr const char* kNoVideo = "Video is not Available, Please try after sometime.";
constexpr const char* kEngineVersion = "Trailhaul engine 1.0";
constexpr int kMenuReward = 100;
constexpr float kSyncDelaySeconds = 1;

// The request's error comes first, as it always has; the address says which poster it was.
void PosterWarning(const std::string& error, const std::string& address) {
    Log::Warning("error:" + error + " (poster " + address + ")");
}

// The export is three short values; anything much longer is not what we asked for.
WebRequestSettings ExportLimits() {
    WebRequestSettings settings;
    settings.connectTimeoutSeconds = 10;
    settings.totalTimeoutSeconds = 20;
    settings.maxBodyBytes = 64 << 10;
    return settings;
}
} // namespace

void ShowRewardedVideo() {
    if (GoogleMobileAdsDemoScript::Instance) GoogleMobileAdsDemoScript::Instance->Show_R();
    else Log::Warning("No services hub in this run; a rewarded video cannot be shown");
}

void GoogleMobileAdsDemoScript::Awake() {
    if (Instance && Instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    appKey = Settings::GetString("ads.appKey");
    applink = Settings::GetString("store.gamePage");
    base_urlget = Settings::GetString("promo.exportAddress");
    feedHost = Settings::GetString("promo.feedHost");
    gameURL = GameURL(Settings::GetString("promo.spreadsheetId"), applink);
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

void GoogleMobileAdsDemoScript::Show_R() {
    ads::RewardedVideoSdk& sdk = ads::RewardedVideoSdk::Get();
    if (sdk.IsRewardedVideoAvailable()) {
        sdk.ShowRewardedVideo();
        return;
    }
    if (UIManager::manager) {
        if (UIManager::manager->message_Panel) UIManager::manager->message_Panel->ShowPanel(kNoVideo);
    } else if (GameManager::Manager) {
        if (GameManager::Manager->message_Panel) GameManager::Manager->message_Panel->ShowPanel(kNoVideo);
    }
}

void GoogleMobileAdsDemoScript::RateUs() { UrlOpener::Open(applink); }

void GoogleMobileAdsDemoScript::MoreGames() { UrlOpener::Open(Settings::GetString("store.developerPage")); }

void GoogleMobileAdsDemoScript::GetData() {
    Log::Info("Cross-promotion data requested");
    // A deployment without the addresses has the posters off, and says so now rather than from
    // a failing request later.
    if (base_urlget.empty()) Log::Info("No promoted-game export address (setting promo.exportAddress): no pop-up poster");
    else StartRoutine(GetAllData());
    if (feedHost.empty() || gameURL.spreadsheetId.empty())
        Log::Info("No game list spreadsheet (settings promo.feedHost, promo.spreadsheetId): no rotating poster");
    else StartRoutine(GetMarketingData());
}

Routine GoogleMobileAdsDemoScript::GetAllData() {
    auto request = WebRequest::Get(base_urlget, ExportLimits());
    co_await request;
    if (request->result() != WebResult::Success) {
        Log::Info("Error : " + request->error());
        Log::Info("Not Connected");
        co_return;
    }
    MainString = request->text();
    if (MainString.empty()) co_return;
    const PromotionExport exported = ReadPromotionExport(MainString);
    splitedString = exported.pieces;
    if (!exported.complete()) {
        Log::Warning("The promoted-game export holds " + std::to_string(splitedString.size()) +
                     " comma-separated value(s) instead of poster, store page and name; no pop-up");
        co_return;
    }
    texturelinkURL = exported.texturelinkURL;
    applinkURL = exported.applinkURL;
    marketingAppName = exported.marketingAppName;
    StartRoutine(GetTexture());
}

Routine GoogleMobileAdsDemoScript::GetTexture() {
    auto poster = posters.Get(texturelinkURL);
    co_await poster;
    if (!poster->texture()) {
        PosterWarning(poster->error(), texturelinkURL);
        co_return;
    }
    marketingTexture = poster->texture();
    popUpWaiting = false;
    if (applinkURL == applink) co_return;
    if (UIManager::manager) {
        if (UIManager::manager->marketingPanel)
            UIManager::manager->marketingPanel->ShowPanel(marketingTexture);
    } else if (!menuOpened) {
        // Before the first menu (the fetch starts on the start-up screen) it waits for that menu.
        // Once the player has been through a menu it is dropped, as before: a return to the menu
        // from a mission has the rate prompt to show.
        popUpWaiting = true;
    }
}

Texture GoogleMobileAdsDemoScript::TakeEarlyPopUp() {
    menuOpened = true;
    if (!popUpWaiting) return {};
    popUpWaiting = false;
    return marketingTexture;
}

Routine GoogleMobileAdsDemoScript::GetMarketingData() {
    co_await WaitForSeconds{kSyncDelaySeconds};
    if (!Reachability::IsReachable()) co_return;
    // The worker fills a copy; the list is taken back here, on the main thread, once it is done.
    auto sync = RunInBackground([list = gameURL, host = feedHost]() mutable {
        API::Sync(list, host);
        return list;
    });
    co_await sync;
    gameURL = std::move(sync->Result());
    GetMarketingGame();
}

void GoogleMobileAdsDemoScript::GetMarketingGame() {
    if (gameURL.gameURL.empty()) return;
    randomGameTexture = Texture{};
    StartRoutine(GetGame());
}

Routine GoogleMobileAdsDemoScript::GetGame() {
    randomGame = gameURL.RandomGame();
    if (!randomGame || randomGame->randomImageGameUrl.empty()) co_return;
    auto poster = posters.Get(randomGame->randomImageGameUrl);
    co_await poster;
    if (poster->error().empty())
        randomGameTexture = poster->texture();
    else
        PosterWarning(poster->error(), randomGame->randomImageGameUrl);
}

void GoogleMobileAdsDemoScript::LogEvent(const std::string& eventname, const std::string& eventAction,
                                         const std::string& eventLabel, int) {
    appservices::Analytics::LogEvent(eventname, {{eventAction, eventLabel}});
}

void GoogleMobileAdsDemoScript::RewardedVideoAdOpenedEvent() {
    Log::Info("RewardedVideoAdOpenedEvent");
    AudioListener::SetPause(true);
    Time::SetTimeScale(0);
}

void GoogleMobileAdsDemoScript::RewardedVideoAdClosedEvent() {
    Log::Info("RewardedVideoAdClosedEvent");
    AudioListener::SetPause(false);
    Time::SetTimeScale(1);
}

void GoogleMobileAdsDemoScript::RewardedVideoAvailabilityChangedEvent(bool canShowAd) {
    Log::Info(std::string("RewardedVideoAvailabilityChangedEvent, value = ") + (canShowAd ? "true" : "false"));
}

void GoogleMobileAdsDemoScript::RewardedVideoAdStartedEvent() { Log::Info("RewardedVideoAdStartedEvent"); }

void GoogleMobileAdsDemoScript::RewardedVideoAdEndedEvent() { Log::Info("RewardedVideoAdEndedEvent"); }

void GoogleMobileAdsDemoScript::RewardedVideoAdRewardedEvent(ads::Placement ssp) {
    Log::Info("RewardedVideoAdRewardedEvent, amount = " + std::to_string(ssp.rewardAmount) + " name = " + ssp.rewardName);
    GrantReward();
}

void GoogleMobileAdsDemoScript::RewardedVideoAdShowFailedEvent(ads::AdError error) {
    Log::Info("RewardedVideoAdShowFailedEvent, code :" + std::to_string(error.code) +
              ", description : " + error.description);
}

void GoogleMobileAdsDemoScript::RewardedVideoAdClickedEvent(ads::Placement ssp) {
    Log::Info("RewardedVideoAdClickedEvent, name = " + ssp.rewardName);
}

void GoogleMobileAdsDemoScript::GrantReward() {
    if (UIManager::manager) {
        Prefs::AddInt(keys::GameCoins, kMenuReward);
        if (UIManager::manager->mainPanel) UIManager::manager->mainPanel->ShowCoins();
        return;
    }
    if (GameManager::Manager) {
        GameManager& game = *GameManager::Manager;
        if (game.levelFailedPanel && game.levelFailedPanel->isOpen) game.levelFailedPanel->ResumeSuccess();
        else if (game.levelCompletePanel) game.levelCompletePanel->RewardSuccess();
        return;
    }
    Log::Warning("A video reward arrived with neither the menu nor a mission open; nothing was granted");
}

} // namespace th
