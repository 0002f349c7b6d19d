#pragma once
// The services hub: one for the whole run, made in the start-up scene. It sets up the
// rewarded-video SDK once, shows videos for the menu and the missions, and turns a watched
// video into its reward: 100 coins in the menu; in a mission a resume while the failed panel
// is open, otherwise double coins. It also opens this game's and the developer's store pages,
// and fetches and holds the cross-promotion posters: the promoted game of a small export, and
// the game list of the published spreadsheet with the poster of a game picked from it.
//
// Network reads never run in the frame: downloads are awaited, and the spreadsheet sync runs
// on a worker thread over a copy of the list, which the hub takes back once the sync is over;
// nothing reads the list in between.

#include "engine/core/Behaviour.h"
#include "engine/ui/Texture.h"
#include "game/promo/GameURL.h"
#include "game/promo/GetRandomGame.h"
#include "game/promo/PosterCache.h"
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
    std::string MainString;                // the export's reply body
    std::vector<std::string> splitedString; // that body split at commas
    std::string applinkURL;                // the promoted game's store page
    std::string texturelinkURL;            // its poster image
    Texture marketingTexture;
    std::string marketingAppName;
    std::string base_urlget;               // the export's address, setting "promo.exportAddress"
    GameURL gameURL{"", ""};
    std::optional<GetRandomGame> randomGame;
    Texture randomGameTexture;             // none while the next poster is loading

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
    // The start-up screen's request for the cross-promotion data: starts the export download
    // and, a second later, the game list sync; each only when its settings are there.
    void GetData();
    // Picks the next game of the list and loads its poster into randomGameTexture; nothing when
    // the list is empty. A poster already downloaded in this run comes from memory.
    void GetMarketingGame();
    // Called by the menu's pop-up panel when it starts. The fetch begins on the start-up screen,
    // so the promoted poster often arrives before there is a menu to show it in: such a poster
    // is handed over here, once, to the run's first menu. Empty otherwise.
    Texture TakeEarlyPopUp();
    Routine GetGame();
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

    Routine GetAllData();
    Routine GetTexture();
    Routine GetMarketingData();

    std::string feedHost; // setting "promo.feedHost"
    PosterCache posters;
    bool menuOpened = false;   // a menu has started in this run
    bool popUpWaiting = false; // marketingTexture came before any menu and is still to be shown
};

} // namespace th
