// Rewarded videos through the services hub, in the shipped menu and missions, from the
// player's buttons to the reward.

#include "PlayerTest.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/Time.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelCompletePanel.h"
#include "game/gameplay/LevelFailedPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/UIManager.h"
#include "game/services/GoogleMobileAdsDemoScript.h"
#include "game/shared/Message_Panel.h"
#include "game/shared/NumberFormat.h"
#include "game/state/PrefKeys.h"
#include "packages/appservices/Analytics.h"

#include <fstream>
#include <sstream>

namespace th::test {
namespace {

constexpr const char* kNoVideo = "Video is not Available, Please try after sometime.";
const std::string kCoins = "Canvas/TopBar/Box/Coins/Text";

// Brings the shipped scenes up, waits in frames for the SDK, taps real buttons and then reads
// coins, panels and time scale. The waiting helpers give up after 300 frames, so a video that
// never comes fails the test instead of hanging it.
class RewardedVideoTest : public PlayerTest {
protected:
    ads::RewardedVideoSdk& Sdk() { return ads::RewardedVideoSdk::Get(); }
    // Looked up on each call, so a test also sees it if another hub has taken over Instance.
    GoogleMobileAdsDemoScript& Hub() { return *GoogleMobileAdsDemoScript::Instance; }
    // Real frames until the SDK has a video ready.
    void UntilAvailable() {
        for (int i = 0; i < 300 && !Sdk().IsRewardedVideoAvailable(); ++i) Step();
        ASSERT_TRUE(Sdk().IsRewardedVideoAvailable());
    }
    // Real frames until the overlay's close button shows, then the player closes it.
    void WatchToTheEnd() {
        for (int i = 0; i < 300 && !Sdk().overlay().canClose; ++i) Step();
        ASSERT_TRUE(Sdk().overlay().canClose);
        Sdk().PressClose();
        // Frames for the close to take effect before the caller looks at the coins, the time scale
        // or the panels.
        Step(2);
    }
    void EnterMission(int mission) {
        // The unlock, the mission number and the mode are stored before the loading scene opens,
        // since they decide what is played: mode "Day" leads to the scene "Day".
        Prefs::SetInt(keys::MissionUnlock(mission), 1);
        Prefs::SetInt(keys::Mission, mission);
        Prefs::SetString(keys::GameMode, "Day");
        ASSERT_TRUE(engine().OpenScene("Loading"));
        ASSERT_TRUE(UntilScene("Day", 5));
        Seconds(1, 1.0 / 60);
    }
};

// The parameter is the reward amount the SDK is set to report.
class MenuRewardTest : public RewardedVideoTest, public ::testing::WithParamInterface<int> {};

TEST_P(MenuRewardTest, AMenuVideoPaysExactlyOneHundredAndTheTopBarShowsItAtOnce) {
    Settings::Set("ads.rewardAmount", double(GetParam()));
    // 950 + 100 passes one thousand, so the top bar's text must also gain a group separator.
    Prefs::SetInt(keys::GameCoins, 950);
    StartUp();
    UntilAvailable();
    std::string shownAtReward;
    // Reads the top bar inside the reward event, so the new balance must be on screen by then and
    // not a frame later. The listener stays attached and picks up the second video too.
    Sdk().onRewarded.AddListener([&](ads::Placement) { shownAtReward = TextAt(kCoins); });

    int clicks = ClickSounds();
    ASSERT_TRUE(Tap("Canvas/TopBar/Box/FreeCash"));
    EXPECT_EQ(ClickSounds() - clicks, 1);
    WatchToTheEnd();
    // 100 is added whatever the SDK reports: with the parameter at 7 or 5000 the balance is still
    // 1050.
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 1050);
    EXPECT_EQ(shownAtReward, "1" + DeviceGroupSeparator() + "050");

    // The SDK needs another video ready before the shop's button can show one. That button leads
    // to the same payment, 1050 + 100.
    UntilAvailable();
    TapAndWait("Canvas/TopBar/Box/Shop");
    ASSERT_TRUE(Tap("Canvas/ShopPanel/Box/FreeCash"));
    WatchToTheEnd();
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 1150);
    EXPECT_EQ(shownAtReward, "1" + DeviceGroupSeparator() + "150");
}

// One amount below the fixed payment, one equal to it and one above it.
INSTANTIATE_TEST_SUITE_P(WhateverTheSdkReports, MenuRewardTest, ::testing::Values(7, 100, 5000));

TEST_F(RewardedVideoTest, WithoutAVideoTheMenuSaysSoOnItsOwnMessagePanel) {
    Settings::Set("ads.neverAvailable", true);
    StartUp();
    Seconds(2, 1.0 / 60);
    ASSERT_TRUE(Tap("Canvas/TopBar/Box/FreeCash"));
    auto& message = *UIManager::manager->message_Panel;
    EXPECT_TRUE(message.isOpen);
    EXPECT_EQ(TextAt("Canvas/MessagePanel/Box/Text"), kNoVideo);
    Step(5);
    // The menu's message leaves the game running, unlike a video, which stops time.
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 0);
}

TEST_F(RewardedVideoTest, WithoutAVideoAMissionSaysSoOnTheMissionsMessagePanel) {
    Settings::Set("ads.neverAvailable", true);
    StartUp();
    EnterMission(4);
    // true ends the mission as won and opens the complete panel; the half second after it gives
    // the panel time to appear before its button is tapped.
    GameManager::Manager->GameOver(true, nullptr);
    Seconds(0.5, 1.0 / 60);
    ASSERT_TRUE(Tap("Canvas/LevelCompletePanel/Box/DoubleCoins"));
    // This panel belongs to the mission's GameManager, not to the menu's UIManager, although its
    // text has the same path in both scenes.
    EXPECT_TRUE(GameManager::Manager->message_Panel->isOpen);
    EXPECT_EQ(TextAt("Canvas/MessagePanel/Box/Text"), kNoVideo);
}

TEST_F(RewardedVideoTest, InAMissionTheFailedPanelResumesAndOtherwiseTheRewardIsDoubledOnce) {
    StartUp();
    EnterMission(5); // not a third mission, so no rate prompt covers the panel
    GameManager& game = *GameManager::Manager;
    game.GameOver(false, nullptr);
    Seconds(0.5, 1.0 / 60);
    ASSERT_TRUE(game.levelFailedPanel->isOpen);
    UntilAvailable();
    ASSERT_TRUE(Tap("Canvas/LevelFailedPanel/Box/Resume"));
    WatchToTheEnd();
    // What the reward does depends on the state of the mission. With the failed panel open it buys
    // the resume: the panel closes, the mission is no longer over and no coins are paid.
    EXPECT_FALSE(game.levelFailedPanel->isOpen);
    EXPECT_FALSE(game.isGameOver) << "the failed mission goes on";
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 0);

    Seconds(1, 1.0 / 60);
    // The resumed mission is now won, so the next reward takes the other path.
    game.GameOver(true, nullptr);
    Seconds(0.5, 1.0 / 60);
    int reward = game.levelCompletePanel->money();
    ASSERT_GT(reward, 0);
    // Winning has already paid the reward once, so doubling means adding the same amount again.
    // This also fixes the starting balance at 0 for the totals below.
    ASSERT_EQ(Prefs::GetInt(keys::GameCoins), reward);
    UntilAvailable();
    ASSERT_TRUE(Tap("Canvas/LevelCompletePanel/Box/DoubleCoins"));
    WatchToTheEnd();
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 2 * reward);
    EXPECT_EQ(TextAt("Canvas/LevelCompletePanel/Box/Earning"), "$ " + std::to_string(2 * reward));
    // Tap returns false because the button no longer takes a press.
    EXPECT_FALSE(Tap("Canvas/LevelCompletePanel/Box/DoubleCoins")) << "one doubling per mission";
}

TEST_F(RewardedVideoTest, AVideoStopsTimeAndSoundAndItsCloseStartsBothEvenAfterAPause) {
    StartUp();
    EnterMission(1);
    UntilAvailable();
    ASSERT_TRUE(Tap("Canvas/HUD/Pause"));
    Seconds(1, 1.0 / 60);
    ASSERT_EQ(Time::TimeScale(), 0) << "the pause panel stopped the game";

    // Called on the hub directly, so the video starts while the pause panel is still up.
    Hub().Show_R();
    Step(2);
    EXPECT_TRUE(Sdk().overlay().visible);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(AudioListener::paused());
    WatchToTheEnd();
    // Closing sets the time scale to 1 and does not put back the 0 that the pause panel had set.
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(AudioListener::paused());
}

TEST_F(RewardedVideoTest, AMenuVideoStopsTimeWhileItPlays) {
    StartUp();
    UntilAvailable();
    ASSERT_TRUE(Tap("Canvas/TopBar/Box/FreeCash"));
    Step(2);
    EXPECT_EQ(Time::TimeScale(), 0);
    EXPECT_TRUE(AudioListener::paused());
    // Thirty more frames must leave game time exactly here. The frames themselves go on, and the
    // video needs them to reach its end.
    double frozen = engine().gameTime();
    Step(30);
    EXPECT_EQ(engine().gameTime(), frozen);
    WatchToTheEnd();
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_FALSE(AudioListener::paused());
}

TEST_F(RewardedVideoTest, ASecondHubInALaterSceneRemovesItselfAndEachEventIsHandledOnce) {
    StartUp();
    GoogleMobileAdsDemoScript* first = &Hub();
    // Opening the first scene again creates a second hub while the first one lives on in the
    // persistent scene.
    ASSERT_TRUE(engine().OpenScene("Startup"));
    ASSERT_TRUE(UntilSceneWithWorkers("Splash"));
    Seconds(0.5, 1.0 / 60);
    EXPECT_EQ(&Hub(), first);
    int hubs = 0;
    for (GameObject* root : engine().persistentScene().RootObjects())
        hubs += root->GetComponent<GoogleMobileAdsDemoScript>() != nullptr;
    EXPECT_EQ(hubs, 1);

    UntilAvailable();
    ASSERT_TRUE(Tap("Canvas/TopBar/Box/FreeCash"));
    WatchToTheEnd();
    // A second hub still listening would have handled the reward too and made this 200.
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 100);
    EXPECT_EQ(Time::TimeScale(), 1);
}

TEST_F(RewardedVideoTest, ARewardWithNeitherTheMenuNorAMissionOpenIsDropped) {
    StartUp();
    ASSERT_TRUE(engine().OpenScene("Loading_Home"));
    LogCapture log;
    // Hands the hub a reward without any video, so nobody has asked for it and the loading scene
    // has nobody to receive it.
    Hub().RewardedVideoAdRewardedEvent({"Coins", 100});
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "A video reward arrived with neither the menu nor a mission open; nothing was granted"));
}

// The reward is the requester's: one whose scene went while the video played gets nothing,
// even when another menu has opened by the time the reward arrives.
TEST_F(RewardedVideoTest, ARewardWhoseRequesterWentWithItsSceneIsDropped) {
    // The first scene has no menu at all; the second opens a new menu, which must not be paid for
    // a video it did not ask for.
    for (const char* next : {"Loading_Home", "Splash"}) {
        SCOPED_TRACE(next);
        // Clears what the previous pass stored, so both passes start with 0 coins.
        Prefs::DeleteAll();
        StartUp();
        UntilAvailable();
        ASSERT_TRUE(Tap("Canvas/TopBar/Box/FreeCash"));
        Step(2);
        ASSERT_TRUE(Sdk().overlay().visible);
        ASSERT_TRUE(engine().OpenScene(next));
        Step();
        LogCapture log;
        WatchToTheEnd();
        EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 0);
        EXPECT_TRUE(log.Contains(
            LogLevel::Warning,
            "A video reward arrived with neither the menu nor a mission open; nothing was granted"));
        // The reward is dropped, but the close must still start time again, or the new scene would
        // stand still.
        EXPECT_EQ(Time::TimeScale(), 1);
    }
}

TEST_F(RewardedVideoTest, TheApplicationPauseReachesTheSdkAndHoldsTheVideo) {
    StartUp();
    UntilAvailable();
    ASSERT_TRUE(Tap("Canvas/TopBar/Box/FreeCash"));
    Step(2);
    Hub().OnApplicationPause(true);
    // 180 frames are three seconds at 60 a second, well over the video's length, so only the pause
    // can be holding it back.
    Step(180);
    EXPECT_FALSE(Sdk().overlay().canClose) << "three seconds away, the one-second video has not run on";
    Hub().OnApplicationPause(false);
    WatchToTheEnd();
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 100);
}

TEST_F(RewardedVideoTest, LogEventSendsOneAnalyticsEventWithTheActionAndLabel) {
    StartUp();
    Hub().LogEvent("mission_end", "mission", "7", 3);
    std::ifstream in(appservices::Analytics::FilePath());
    std::stringstream all;
    all << in.rdbuf();
    // The action becomes the parameter's name and the label its value, as text. The braces close
    // right after "7", so the value 3 is not among the parameters.
    EXPECT_NE(all.str().find(R"("event":"mission_end","params":{"mission":"7"}})"), std::string::npos) << all.str();
}

} // namespace
} // namespace th::test
