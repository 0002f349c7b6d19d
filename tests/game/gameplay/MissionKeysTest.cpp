// Desktop keys in a mission: Escape, P or the pad's Start pause and resume through the pause panel's buttons,
// R restarts through whichever Restart button shows (the HUD's while driving), and the focus keys wait while
// the player drives.

#include "ShippedGameTest.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiNavigator.h"
#include "game/gameplay/GameManager.h"
#include "game/shared/Message_Panel.h"
#include "game/state/PrefKeys.h"

#include <functional>
#include <utility>

namespace th::test {
namespace {

// Drives a running Day mission with simulated keys and pad buttons and reads the outcome from the
// time scale, the active scene and the focused control. SetUp enters the mission through the
// loading scene, so a test begins with the player already driving. A time scale of 0 means the
// pause panel has frozen the game; 1 means it runs. The freeze comes with a delay, so the waits
// between taps are chosen to fall before or after it.
class MissionKeysTest : public ShippedGameTest {
protected:
    void SetUp() override {
        Prefs::SetString(keys::GameMode, "Day");
        Prefs::SetInt(keys::Mission, 1);
        ASSERT_TRUE(engine().OpenScene("Loading"));
        ASSERT_TRUE(UntilScene("Day", 5));
        Seconds(0.5, 1.0 / 60);
    }
    // Press and release are both set before the single step, so a tap counts only if the input
    // keeps a press that is already over when the step runs.
    void Tap(Key key) {
        runtime->input.SetKey(key, true);
        runtime->input.SetKey(key, false);
        Step();
    }
    void Tap(GamepadButton button) {
        runtime->input.SetGamepadButton(button, true);
        runtime->input.SetGamepadButton(button, false);
        Step();
    }
    // Gives "control/parent", or an empty string without a focus; the focused control must have a
    // parent.
    std::string Focused() {
        Selectable* s = runtime->navigator.focused();
        return s ? s->gameObject().name() + "/" + s->transform().parent()->gameObject().name() : "";
    }
};

TEST_F(MissionKeysTest, EscapePAndPadStartPauseAndResumeAndLeavingEarlyCancelsTheFreeze) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Escape", [&] { Tap(Key::Escape); }},
        {"P", [&] { Tap(Key::P); }},
        {"pad Start", [&] { Tap(GamepadButton::Start); }},
    };
    for (const auto& [name, tap] : ways) {
        SCOPED_TRACE(name);
        tap();
        Seconds(0.5, 1.0 / 60);
        EXPECT_EQ(Time::TimeScale(), 1) << "the game runs on for 0.7 s";
        Seconds(0.3, 1.0 / 60);
        EXPECT_EQ(Time::TimeScale(), 0) << "then the pause panel stops time";
        // No wait follows: the step inside the tap must already bring time back.
        tap();
        EXPECT_EQ(Time::TimeScale(), 1);
        // Longer than the 0.7 s delay, so a second freeze would show.
        Seconds(1, 1.0 / 60);
        EXPECT_EQ(Time::TimeScale(), 1) << "resumed for good";

        tap();
        Seconds(0.2, 1.0 / 60);
        tap(); // out again before the freeze is due
        Seconds(1.5, 1.0 / 60);
        EXPECT_EQ(Time::TimeScale(), 1) << "the pending freeze went with the panel";
    }
}

TEST_F(MissionKeysTest, RRestartsWhereARestartButtonShowsAndNowhereElse) {
    struct Case {
        const char* where;
        std::function<void()> before;
        bool restarts;
    };
    const Case cases[] = {
        {"driving: the HUD's Restart", [] {}, true},
        {"paused: the pause panel's Restart",
         [&] {
             Tap(Key::Escape);
             Seconds(1, 1.0 / 60);
             // A failed ASSERT leaves only this lambda; the case itself goes on.
             ASSERT_EQ(Time::TimeScale(), 0);
         },
         true},
        {"under a message, which covers the HUD",
         [&] {
             GameManager::Manager->message_Panel->ShowPanel(
                 "Video is not Available, Please try after sometime.");
             Seconds(0.5, 1.0 / 60);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        // Entered afresh for each case, because the one before may have ended in Loading or under
        // a message.
        SetUp();
        c.before();
        Tap(Key::R);
        Step(2);
        EXPECT_EQ(engine().activeScene().name(), c.restarts ? "Loading" : "Day");
        // For the paused case this shows that restarting also lifts the freeze.
        EXPECT_EQ(Time::TimeScale(), 1);
    }
}

TEST_F(MissionKeysTest, TheFocusWaitsWhileDrivingAndWorksOnThePausePanel) {
    Tap(Key::Tab);
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "") << "the arrows steer while driving";
    Tap(Key::Escape);
    Seconds(1, 1.0 / 60);
    ASSERT_EQ(Time::TimeScale(), 0);
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "Resume/Box") << "the pause panel's main action takes the focus first";
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "Restart/Box");
    // Back up to Resume; from here Enter would otherwise press Restart and leave the Day scene.
    Tap(Key::Up);
    Tap(Key::Enter);
    EXPECT_EQ(Time::TimeScale(), 1) << "Enter pressed Resume";
    Seconds(1, 1.0 / 60);
    EXPECT_EQ(Time::TimeScale(), 1);
    EXPECT_EQ(engine().activeScene().name(), "Day");
}

} // namespace
} // namespace th::test
