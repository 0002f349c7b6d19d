// Desktop keys on the shipped menu: Escape goes back one panel, at the main menu it asks to
// quit, a panel over the view takes Escape first, and the focus keys press what they show.

#include "PlayerTest.h"

#include "engine/io/Settings.h"
#include "engine/render/QualityChoice.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiNavigator.h"
#include "game/menu/MainPanel.h"
#include "game/menu/MissionView.h"
#include "game/menu/UIManager.h"
#include "game/shared/Message_Panel.h"

namespace th::test {
namespace {

// Sends keys to the shipped menu and checks the open panel, the focused control and the stored
// values. Press runs half a second after the key, so checks see the menu once it has reacted. Open
// reads the main panel's own state, which a message, the settings or the quit question leave
// alone, so those are checked through Showing. Each test enters through StartUp, and a setting
// that must apply at load is written before it.
class MenuKeysTest : public PlayerTest {
protected:
    void Press(Key key) {
        runtime->input.SetKey(key, true);
        // The key is down and up again before any time passes, so the press has to be noticed even
        // though the key is no longer held when the menu runs.
        runtime->input.SetKey(key, false);
        Seconds(0.5, 1.0 / 60);
    }
    PanelOpen Open() { return UIManager::manager->mainPanel->panelOpen; }
    // An empty name means nothing has the focus, which lets tests compare without a null check.
    std::string Focused() {
        Selectable* s = runtime->navigator.focused();
        return s ? s->gameObject().name() : "";
    }
};

TEST_F(MenuKeysTest, EscapeWalksBackToTheMainMenuAndThenAsksToQuit) {
    StartUp();
    TapAndWait("Canvas/MainMenuPanel/Box/Play");
    TapAndWait("Canvas/GaragePanel/Box/Play");
    TapAndWait("Canvas/ModePanel/Box/Day");
    ASSERT_EQ(Open(), PanelOpen::MissionPanel);
    // The expected panels are the ones tapped through above, in reverse order.
    for (PanelOpen back : {PanelOpen::ModePanel, PanelOpen::GaragePanel, PanelOpen::MainMenuPanel}) {
        Press(Key::Escape);
        EXPECT_EQ(Open(), back);
        EXPECT_FALSE(Showing("Canvas/QuitPanel")) << "one Escape goes back one step";
    }
    Press(Key::Escape);
    EXPECT_TRUE(Showing("Canvas/QuitPanel"));
    Press(Key::Escape);
    EXPECT_FALSE(Showing("Canvas/QuitPanel")) << "Escape answers Stay";
    EXPECT_FALSE(engine().quitRequested());
    EXPECT_EQ(Open(), PanelOpen::MainMenuPanel);

    Press(Key::Escape);
    ASSERT_TRUE(Tap("Canvas/QuitPanel/Box/Yes"));
    // The quit request is read after one more step, so it need not be set within the tap itself.
    Step();
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(engine().exitCode(), 0);
}

TEST_F(MenuKeysTest, APanelOverTheViewTakesEscapeAndNothingBelowActs) {
    StartUp();
    TapAndWait("Canvas/MainMenuPanel/Box/Play");
    UIManager::manager->message_Panel->ShowPanel("Video is not Available, Please try after sometime.");
    Seconds(0.5, 1.0 / 60);
    Press(Key::Escape);
    EXPECT_FALSE(UIManager::manager->message_Panel->isOpen);
    EXPECT_EQ(Open(), PanelOpen::GaragePanel) << "the garage stays";
    TapAndWait("Canvas/TopBar/Box/Setting");
    ASSERT_TRUE(Showing("Canvas/SettingPanel"));
    // The first Escape closed a message and this one closes the settings; both times the garage
    // below must stay open, since one key press may act on one panel only.
    Press(Key::Escape);
    EXPECT_FALSE(Showing("Canvas/SettingPanel"));
    EXPECT_EQ(Open(), PanelOpen::GaragePanel);
}

TEST_F(MenuKeysTest, OnAPhoneThereIsNoQuitAndEscapeAtTheMainMenuDoesNothing) {
    Settings::Set("platform.phone", true); // the fixture clears settings for the next test
    StartUp();
    EXPECT_FALSE(Find<Button>("Canvas/MainMenuPanel/Box/Quit")->gameObject().activeSelf());
    Press(Key::Escape);
    EXPECT_FALSE(Showing("Canvas/QuitPanel"));
}

// Each screen's first focus is its main action, and on the mission list the mission to play
// next, so Enter, Enter, Enter, Enter goes from the menu into that mission.
TEST_F(MenuKeysTest, EnterAloneGoesFromTheMenuIntoTheLatestUnlockedMission) {
    StartUp();
    // Written after start-up but before the mission list opens, so the list has to read the unlock
    // when it is shown and not at load.
    Prefs::SetInt(keys::MissionUnlock(2), 1);
    for (PanelOpen next : {PanelOpen::GaragePanel, PanelOpen::ModePanel, PanelOpen::MissionPanel}) {
        // Down puts the focus on the new screen's first choice, and Enter presses it. The last
        // screen uses Tab instead, so both ways of gaining a first focus are covered.
        Press(Key::Down);
        Press(Key::Enter);
        EXPECT_EQ(Open(), next);
    }
    Press(Key::Tab);
    ASSERT_NE(runtime->navigator.focused(), nullptr);
    EXPECT_EQ(runtime->navigator.focused()->gameObject().GetComponent<MissionView>()->mission, 2);
    Press(Key::Enter);
    EXPECT_EQ(Prefs::GetInt(keys::Mission), 2);
}

TEST_F(MenuKeysTest, TheFocusPressesOnlyWhatAClickWouldReach) {
    StartUp();
    Press(Key::Tab);
    EXPECT_EQ(Focused(), "Play") << "the screen's main action first, not the top bar";
    Press(Key::Tab);
    // The limit of 12 ends the loop if Play is never reached again; the assertion after it then
    // reports that.
    for (int i = 0; i < 12 && Focused() != "Play"; ++i)
        Press(Key::Tab);
    ASSERT_EQ(Focused(), "Play") << "Tab goes round every button of the main menu";
    Press(Key::Enter);
    EXPECT_EQ(Open(), PanelOpen::GaragePanel);
    EXPECT_EQ(Focused(), "") << "the main menu's Play is hidden now";
    // Twenty Tabs go well past a first focus. Quit belongs to the main menu and Yes to the quit
    // and buy questions, all closed here.
    for (int i = 0; i < 20; ++i) {
        Press(Key::Tab);
        EXPECT_NE(Focused(), "Quit") << "nothing of a closed panel takes the focus";
        EXPECT_NE(Focused(), "Yes");
    }
}

// The settings' picture quality is reached and pressed like the toggles beside it.
TEST_F(MenuKeysTest, TheFocusReachesThePictureQualityAndEnterStepsIt) {
    StartUp();
    TapAndWait("Canvas/TopBar/Box/Setting");
    for (int i = 0; i < 12 && Focused() != "Picture"; ++i)
        Press(Key::Tab);
    ASSERT_EQ(Focused(), "Picture");
    // One Enter must change three things together: the text shown, the stored choice and the
    // quality in use.
    Press(Key::Enter);
    EXPECT_EQ(Find<Text>("Canvas/SettingPanel/Box/Picture/Value/Text")->text, "LOW");
    EXPECT_EQ(Prefs::GetString(keys::Quality), "low");
    EXPECT_EQ(QualityChoice::Get(), RenderQuality::Low);
    Press(Key::Up);
    EXPECT_EQ(Focused(), "Music");
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Picture") << "it stands in the column of toggles";
    Press(Key::Down);
    EXPECT_EQ(Focused(), "Arrow");
}

} // namespace
} // namespace th::test
