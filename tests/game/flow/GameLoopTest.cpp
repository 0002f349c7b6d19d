// The whole loop as a player runs it: start-up, the menu, a mission and back home.

#include "PlayerTest.h"

#include "engine/ui/Image.h"
#include "game/gameplay/GameManager.h"
#include "game/menu/MissionView.h"
#include "game/menu/UIManager.h"
#include "game/shared/RateUs_Panel.h"
#include "game/state/PrefKeys.h"

namespace th::test {
namespace {

// Plays one unbroken run in which each stage relies on the preferences and the scene left by the
// one before. Winning mission 1 pays coins and unlocks mission 2. The Home button sets a flag that
// the menu turns into a rate prompt and clears, and the mission list is then read again to see the
// new lock. Taps go through the fixture, which checks that the button is really reachable, while
// results are read from label texts, panels and stored preferences.
class GameLoopTest : public PlayerTest {
protected:
    Transform& Missions() { return engine().activeScene().Find("Canvas/MissionPanel/Box/Scroll/Content")->transform(); }
    // Missions count from 1 and children from 0, so Entry(1) is child 0 and Entry(40) is child 39.
    MissionView& Entry(int mission) { return *Missions().GetChild(mission - 1)->gameObject().GetComponent<MissionView>(); }
    std::string LockLook(int mission) { return Entry(mission).locked->sprite; }
    // Main menu, garage and mode, by their Play and Day buttons.
    void IntoTheDayMissionList() {
        TapAndWait("Canvas/MainMenuPanel/Box/Play");
        ASSERT_EQ(TextAt("Canvas/TopBar/Box/Title"), "Garage");
        TapAndWait("Canvas/GaragePanel/Box/Play");
        ASSERT_EQ(TextAt("Canvas/TopBar/Box/Title"), "Select Mode");
        TapAndWait("Canvas/ModePanel/Box/Day");
        ASSERT_EQ(TextAt("Canvas/TopBar/Box/Title"), "Select Mission");
        ASSERT_EQ(Missions().childCount(), 40);
    }
};

TEST_F(GameLoopTest, StartUpMenuMissionOneAndHomeUnlockMissionTwo) {
    StartUp();
    EXPECT_EQ(TextAt("Canvas/TopBar/Box/Title"), "Main Menu");
    EXPECT_EQ(TextAt("Canvas/TopBar/Box/Coins/Text"), "0");
    EXPECT_FALSE(UIManager::manager->rateUs_Panel->isOpen) << "a fresh start shows no rate prompt";
    EXPECT_EQ(Prefs::GetInt(keys::BikeOwned(0)), 1);

    IntoTheDayMissionList();
    // Copied as strings because the entries go away with the menu scene, while both names are
    // compared again after the mission.
    const std::string open = Entry(1).lockedSprite[0];
    const std::string closed = Entry(1).lockedSprite[1];
    EXPECT_EQ(LockLook(1), open);
    EXPECT_EQ(LockLook(2), closed);
    EXPECT_EQ(Prefs::GetString(keys::GameMode), "Day");

    ASSERT_TRUE(Tap(Missions().GetChild(0)->gameObject().GetComponent<Button>()));
    Step();
    EXPECT_EQ(engine().activeScene().name(), "Loading");
    EXPECT_EQ(Prefs::GetInt(keys::Mission), 1);
    ASSERT_TRUE(UntilScene("Day", 5));
    ASSERT_TRUE(GameManager::Manager);
    Seconds(1, 1.0 / 60);

    // Ends the mission as won without driving it, so the test depends on the reward and unlock
    // steps and not on the route.
    GameManager::Manager->GameOver(true, nullptr);
    Seconds(0.5, 1.0 / 60);
    ASSERT_TRUE(Showing("Canvas/LevelCompletePanel"));
    // The size of the reward is not fixed here. The amount is kept so that the menu's coin label
    // can be compared with it later.
    int coins = Prefs::GetInt(keys::GameCoins);
    EXPECT_GT(coins, 0);
    EXPECT_EQ(Prefs::GetInt(keys::MissionUnlock(2)), 1);

    ASSERT_TRUE(Tap("Canvas/LevelCompletePanel/Box/Home"));
    Step();
    EXPECT_EQ(engine().activeScene().name(), "Loading_Home");
    // The flag must still be 1 in the loading scene, since the menu reads it to open the prompt
    // and only then sets it to 0.
    EXPECT_EQ(Prefs::GetInt(keys::HomeClick), 1);
    ASSERT_TRUE(UntilScene("Splash", 5));
    Seconds(0.5, 1.0 / 60);

    EXPECT_TRUE(UIManager::manager->rateUs_Panel->isOpen);
    EXPECT_TRUE(Showing("Canvas/RatePanel"));
    EXPECT_EQ(Prefs::GetInt(keys::HomeClick), 0);
    EXPECT_EQ(TextAt("Canvas/TopBar/Box/Coins/Text"), std::to_string(coins));
    TapAndWait("Canvas/RatePanel/Box/Close");
    EXPECT_FALSE(Showing("Canvas/RatePanel"));

    IntoTheDayMissionList();
    EXPECT_EQ(LockLook(1), open);
    EXPECT_EQ(LockLook(2), open);
    EXPECT_EQ(LockLook(3), closed);
    ASSERT_TRUE(Tap(Missions().GetChild(1)->gameObject().GetComponent<Button>()));
    Step();
    EXPECT_EQ(engine().activeScene().name(), "Loading");
    EXPECT_EQ(Prefs::GetInt(keys::Mission), 2);

    // Back in the menu without another Home: no prompt this time.
    ASSERT_TRUE(engine().OpenScene("Splash"));
    Seconds(0.5, 1.0 / 60);
    EXPECT_FALSE(UIManager::manager->rateUs_Panel->isOpen);
}

} // namespace
} // namespace th::test
