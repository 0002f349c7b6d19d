// Keys and pad buttons on widgets: shortcuts press only what a click could reach, and a focus
// moved by Tab and the arrows is pressed by Enter.

#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiRect.h"

namespace th::test {
namespace {

using Lines = std::vector<std::string>;

// Drives keyboard and gamepad input through a fed Input and checks which buttons end up clicked or
// focused. Tests open a scene from Layout, send keys with Tap or direct SetKey calls, and let
// engine->Step hand them to the navigator. Results are read in two ways: Focused asks the
// navigator, and Clicks drains the Ping lines from the shared trace. Because that trace outlives a
// scene change, tests empty it with TakeTrace before the keys they measure.
class UiKeys : public UiTest {
public:
    // The base constructor has already added ui, so the navigator joins the engine after the
    // system it is built on.
    UiKeys() { engine->AddSystem(&navigator); }
    // Press and release are both fed before the single step, so the key is already up when the
    // frame runs and only the remembered press can act.
    void Tap(Key key) {
        input.SetKey(key, true);
        input.SetKey(key, false);
        engine->Step(1.0 / 60);
    }
    // An empty string stands for no focus, which lets tests compare names without a null check.
    std::string Focused() {
        Selectable* s = navigator.focused();
        return s ? s->gameObject().name() : "";
    }
    UiNavigator navigator{ui};
};

constexpr const char* kEscape = R"({"type": "KeyShortcut", "keys": ["Escape"], "gamepadButtons": ["East"]})";

// A row of three buttons, the middle one not interactable, and a button under a cover that
// blocks clicks (a panel open over it) when `covered`.
std::string Layout(bool covered) {
    // On the 1920x1080 screen the centres are A (560, 740), B (960, 740), D (1360, 740) and Back
    // (960, 340). The expected focus moves below follow from these places.
    std::string children =
        ButtonObject("A", R"("anchoredPosition": [-400, 200], "sizeDelta": [200, 100])", "C/A");
    children += ",";
    children += ButtonObject("B", R"("anchoredPosition": [0, 200], "sizeDelta": [200, 100])", "C/B",
                             R"("interactable": false)");
    children += ",";
    children += ButtonObject("D", R"("anchoredPosition": [400, 200], "sizeDelta": [200, 100])", "C/D");
    children += ",";
    // Back is assembled by hand because ButtonObject has a fixed component list, and the shortcut
    // must sit on the same object as the Button.
    std::string back = R"({"type": "Image"}, {"type": "Probe"}, )";
    back += R"({"type": "Button", "onClick": [{"target": "C/Back", "handler": "Ping"}]}, )";
    back += kEscape;
    children += Widget("Back", R"("anchoredPosition": [0, -200], "sizeDelta": [200, 100])", back);
    // The cover comes last among the children, so it is drawn over every button, and its Image
    // takes the clicks.
    if (covered) {
        children += ",";
        children += Widget("Cover", R"("sizeDelta": [1920, 1080])", R"({"type": "Image"})");
    }
    return CanvasObject("C", children);
}

TEST_F(UiKeys, AShortcutPressesOnlyAButtonAClickCouldReach) {
    struct Case {
        bool covered;
        bool interactable;
        bool active;
        bool fires;
    } cases[] = {
        {false, true, true, true},
        {true, true, true, false},   // a panel lies over it
        {false, false, true, false}, // not interactable
        {false, true, false, false}, // not active
    };
    for (const Case& c : cases) {
        // Opening the scene anew for each case keeps a cleared flag from reaching the next one.
        Open(Layout(c.covered));
        Get<Button>("C/Back")->interactable = c.interactable;
        Object("C/Back")->SetActive(c.active);
        TakeTrace();
        Tap(Key::Escape);
        input.SetGamepadButton(GamepadButton::East, true);
        input.SetGamepadButton(GamepadButton::East, false);
        engine->Step(1.0 / 60);
        // Two lines are expected because Escape and the pad's East button each press Back once.
        EXPECT_EQ(Clicks(*this), c.fires ? (Lines{"Back.Ping", "Back.Ping"}) : Lines{})
            << "covered " << c.covered << " interactable " << c.interactable << " active " << c.active;
    }
}

TEST_F(UiKeys, AHeldKeyPressesOnce) {
    Open(Layout(false));
    TakeTrace();
    input.SetKey(Key::Escape, true);
    engine->Step(1.0 / 60);
    input.SetKey(Key::Escape, true); // the window system's key repeat
    engine->Step(1.0 / 60);
    engine->Step(1.0 / 60);
    EXPECT_EQ(Clicks(*this), Lines{"Back.Ping"});
}

// Reading order is the top row from left to right, then Back. Back is also the start, being 200
// pixels from the screen centre while A and D are about 447 away.
TEST_F(UiKeys, TabAndArrowsMoveTheFocusOverReachableButtonsAndEnterPressesIt) {
    Open(Layout(false));
    TakeTrace();
    EXPECT_EQ(Focused(), "");
    Tap(Key::Enter);
    EXPECT_TRUE(Clicks(*this).empty()) << "no focus, nothing pressed";
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "Back") << "the focus starts nearest the middle of the screen";
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "A") << "Tab goes on in reading order, round the end";
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "D") << "B is not interactable and is skipped";
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "Back");
    // A and D are equally far from Back, so Up may land on either. The Left that follows ends on A
    // in both cases, and the test does not depend on the tie.
    Tap(Key::Up);
    Tap(Key::Left);
    EXPECT_EQ(Focused(), "A");
    Tap(Key::Left);
    EXPECT_EQ(Focused(), "A") << "nothing further left";
    // Shift stays down across the step inside Tap, since the modifier has to be held when the
    // frame handles Tab.
    input.SetKey(Key::LeftShift, true);
    Tap(Key::Tab);
    input.SetKey(Key::LeftShift, false);
    EXPECT_EQ(Focused(), "Back") << "Shift+Tab goes back, round the end";
    Tap(Key::Enter);
    input.SetGamepadButton(GamepadButton::South, true);
    input.SetGamepadButton(GamepadButton::South, false);
    engine->Step(1.0 / 60);
    EXPECT_EQ(Clicks(*this), (Lines{"Back.Ping", "Back.Ping"}));

    // The focus outline is drawn around the focused button.
    auto items = BuildUiDrawList(Screen::size());
    // Back spans x 860 to 1060, so the last item drawn starts at 1060, just outside the button's
    // right edge.
    Rect back = Object("C/Back")->GetComponent<UiRect>()->ScreenRect();
    ASSERT_GE(items.size(), 4u);
    EXPECT_EQ(items.back().source, nullptr);
    EXPECT_FLOAT_EQ(items.back().rect.x, back.x + back.width);
}

TEST_F(UiKeys, TheFocusStartsOnAMarkedMainActionIfItCanBeReached) {
    Open(Layout(false));
    Get<Button>("C/D")->focusFirst = true;
    Tap(Key::Down);
    EXPECT_EQ(Focused(), "D") << "marked, so chosen over Back in the middle";
    // Clearing the focus makes the next key choose a starting widget again instead of moving on
    // from D.
    navigator.SetFocus(nullptr);
    Object("C/D")->SetActive(false);
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "Back") << "a marked widget that cannot be reached is passed over";
}

// The key is up again by the time the one step runs, so presses must be counted as they arrive
// rather than read from the key's final state.
TEST_F(UiKeys, TapsQuickerThanAFrameEachCount) {
    Open(Layout(false));
    for (int i = 0; i < 3; ++i) {
        input.SetKey(Key::Tab, true);
        input.SetKey(Key::Tab, false);
    }
    engine->Step(1.0 / 60);
    EXPECT_EQ(Focused(), "D") << "Back, A, D";
}

TEST_F(UiKeys, EnterDoesNotPressAFocusThatCanNoLongerBeReached) {
    Open(Layout(false));
    TakeTrace();
    navigator.SetFocus(Get<Button>("C/B"));
    EXPECT_EQ(Focused(), "") << "a button that is not interactable holds no focus";
    Tap(Key::Enter);
    // A can take the focus here and loses its interactable flag only afterwards, so having been
    // reachable once is not enough for Enter to press it.
    navigator.SetFocus(Get<Button>("C/A"));
    Get<Button>("C/A")->interactable = false;
    Tap(Key::Enter);
    EXPECT_TRUE(Clicks(*this).empty());
}

TEST_F(UiKeys, FocusKeysWaitWhileNotAllowedButShortcutsAct) {
    Open(Layout(false));
    TakeTrace();
    navigator.SetAllowed([] { return false; });
    Tap(Key::Tab);
    Tap(Key::Right);
    EXPECT_EQ(Focused(), "");
    Tap(Key::Escape);
    EXPECT_EQ(Clicks(*this), Lines{"Back.Ping"});
    // A null predicate lifts the restriction, and the next Tab picks the starting widget as if the
    // ignored keys had not been sent.
    navigator.SetAllowed(nullptr);
    Tap(Key::Tab);
    EXPECT_EQ(Focused(), "Back");
}

} // namespace
} // namespace th::test
