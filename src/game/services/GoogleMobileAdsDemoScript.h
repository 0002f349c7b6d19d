#pragma once
// The services hub: one for the whole run, made in the start-up scene. It sets up the
// rewarded-video SDK once, shows videos for the menu and the missions, and turns a watched
// video into its reward: 100 coins in the menu; in a mission a resume while the failed panel
// is open, otherwise double coins. It also opens this game's and the developer's store pages.

#include "engine/core/Behaviour.h"
#include "packages/ads/RewardedVideoSdk.h"

#include <string>

namespace th {

class GoogleMobileAdsDemoScript : public Behaviour {
public:
    static Ref<GoogleMobileAdsDemoScript> Instance;
    // Settings "ads.appKey" and "store.gamePage", read when the hub wakes.
    static std::string appKey;
    static std::string applink;

    void Awake() override;
    void Start() override;
    // The hub outlives every scene; it goes only when the run ends, and then takes its
    // handlers off the process-wide SDK so that no event can reach it afterwards.
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

    // Plays a rewarded video, or tells the player on the open scene's message panel that none
    // is ready. What the reward is depends on the scene open when it arrives: 100 coins in the
    // menu; in a mission a resume while the failed panel is open, otherwise double coins.
    void Show_R();
    void RateUs();
    void MoreGames();
    // The start-up screen's request for the cross-promotion data. The posters do the fetch;
    // until they are in, the request is only noted in the log.
    void GetData();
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
};

} // namespace th
