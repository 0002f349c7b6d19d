#pragma once
// The services hub: one for the whole run, made in the start-up scene. It sets up the
// rewarded-video SDK once, shows videos for whoever asks, and turns a watched video into the
// reward its requester handed over with the request: 100 coins in the menu, a resume of the
// failed mission, double coins of a completed one. It also opens this game's and the
// developer's store pages, and owns the run's cross-promotion data, whose fetches it runs.

#include "engine/core/Behaviour.h"
#include "engine/ui/Texture.h"
#include "game/promo/Promotion.h"
#include "game/services/RewardedVideoRequest.h"
#include "packages/ads/RewardedVideoSdk.h"

#include <optional>
#include <string>
#include <vector>

namespace th {

class GoogleMobileAdsDemoScript : public Behaviour {
public:
    static Ref<GoogleMobileAdsDemoScript> Instance;
    // Settings "ads.appKey" and "store.gamePage", read when the hub wakes.
    static std::string appKey;
    static std::string applink;

    // The cross-promotion data, for the whole run.
    Promotion promotion;
    // The same data under the hub's own names, by which the menu's poster panels read it.
    std::string& MainString = promotion.MainString;
    std::vector<std::string>& splitedString = promotion.splitedString;
    std::string& applinkURL = promotion.applinkURL;
    std::string& texturelinkURL = promotion.texturelinkURL;
    Texture& marketingTexture = promotion.marketingTexture;
    std::string& marketingAppName = promotion.marketingAppName;
    std::string& base_urlget = promotion.base_urlget;
    GameURL& gameURL = promotion.gameURL;
    std::optional<GetRandomGame>& randomGame = promotion.randomGame;
    Texture& randomGameTexture = promotion.randomGameTexture;

    void Awake() override;
    void Start() override;
    // The hub outlives every scene; it goes only when the run ends, and then takes its
    // handlers off the process-wide SDK so that no event can reach it afterwards.
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Plays a rewarded video for `request`, or, when none is ready, hands the requester the
    // message "Video is not Available, Please try after sometime." to show. The reward is the
    // one of the last request a video was shown for, granted only while its requester is
    // there; without a request a watched video grants nothing.
    void Show_R(RewardedVideoRequest request = {});
    void RateUs();
    void MoreGames();
    // The start-up screen's request for the cross-promotion data: starts the export download
    // and, a second later, the game list sync; each only when its settings are there.
    void GetData();
    // Picks the next game of the list and loads its poster into randomGameTexture; nothing when
    // the list is empty. A poster already downloaded in this run comes from memory.
    void GetMarketingGame();
    // Called by the menu's pop-up panel when it starts: a promoted poster that arrived before
    // the run's first menu, handed over once. Empty otherwise.
    Texture TakeEarlyPopUp();
    void LogEvent(const std::string& eventname, const std::string& eventAction, const std::string& eventLabel,
                  int eventNo);

    // The SDK's rewarded-video events.
    void RewardedVideoAdOpenedEvent();
    void RewardedVideoAdClosedEvent();
    void RewardedVideoAvailabilityChangedEvent(bool canShowAd);
    void RewardedVideoAdStartedEvent();
    void RewardedVideoAdEndedEvent();
    void RewardedVideoAdRewardedEvent(ads::Placement ssp);
    void RewardedVideoAdShowFailedEvent(ads::AdError error);
    void RewardedVideoAdClickedEvent(ads::Placement ssp);

private:
    void GrantReward();

    // The request of the video on screen, until its reward arrives or its showing fails.
    std::optional<RewardedVideoRequest> pending;
};

} // namespace th
