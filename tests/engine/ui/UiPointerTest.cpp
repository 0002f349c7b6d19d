// Which widget a click at a screen point reaches: the topmost graphic that takes clicks, then
// the nearest widget at or above it.

#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

namespace th::test {
namespace {

using Lines = std::vector<std::string>;

// A 200x100 widget in the middle of the default 1920x1080 screen (one unit per pixel).
const char* kMiddle = R"("sizeDelta": [200, 100])";
// In screen pixels from the bottom left. A kMiddle widget directly under a full-screen parent
// spans 860 to 1060 by 490 to 590, so this point hits it as long as the screen size stays at the
// default.
const Vector2 kCentre{960, 540};

// Builds a widget stretched over its whole parent, since the anchors span 0 to 1 and sizeDelta
// adds nothing. objectFields belong to the object itself, such as "active", and not to a
// component.
std::string Overlay(const std::string& name, const std::string& components, const std::string& children = "",
                    const std::string& objectFields = "") {
    std::string json = Widget(name, R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                              components, children);
    // Position 1 is just behind the opening brace. Widget puts "name" there, so the added comma is
    // followed by another field, as in {"active": false, "name": "Panel", and the JSON stays
    // valid.
    if (!objectFields.empty()) json.insert(1, objectFields + ", ");
    return json;
}

struct HitCase {
    const char* name;
    std::string objects;
    Vector2 click;
    // The whole trace of clicks in order. An empty list means that no button may fire, not that
    // the result is ignored.
    Lines clicked;
};
void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class UiHitTest : public UiTest, public ::testing::WithParamInterface<HitCase> {};

// Click acts at once, so the trace can be read without stepping the engine. It is emptied after
// the scene opens and holds only what this click caused.
TEST_P(UiHitTest, TheTopmostWidgetThatTakesClicksGetsIt) {
    Open(GetParam().objects);
    TakeTrace();
    ui.Click(GetParam().click);
    EXPECT_EQ(Clicks(*this), GetParam().clicked);
}

// Several rows come in pairs that differ in one thing. With the mask, View ends at x 1060 while
// button A spans 1160 to 1360, so a click at 1260 is on A but outside the view; without the mask
// the same click lands. In the sort order row Top is listed first, so only its sortOrder of 5 can
// put it above Low. In the disabled row just the Button component is off: Inner's Image still
// takes the hit, and the press goes up to A.
INSTANTIATE_TEST_SUITE_P(
    , UiHitTest,
    ::testing::Values(
        HitCase{
            "ALaterSiblingIsOnTop",
            CanvasObject("C", ButtonObject("A", kMiddle, "C/A") + "," + ButtonObject("B", kMiddle, "C/B")),
            kCentre,
            {"B.Ping"}},
        HitCase{"AChildsGraphicClicksTheButtonAboveIt",
                CanvasObject("C", ButtonObject("A", kMiddle, "C/A", "",
                                               Widget("Label", R"("sizeDelta": [200, 100])",
                                                      R"({"type": "Text"})"))),
                kCentre,
                {"A.Ping"}},
        HitCase{"AHigherSortOrderCanvasIsOnTopWhereverItIs",
                CanvasObject("Top", ButtonObject("T", kMiddle, "Top/T"), R"("sortOrder": 5)") + "," +
                    CanvasObject("Low", ButtonObject("L", kMiddle, "Low/L")),
                kCentre,
                {"T.Ping"}},
        HitCase{"APanelBackgroundSwallowsTheClick",
                CanvasObject("C", ButtonObject("A", kMiddle, "C/A") + "," +
                                      Overlay("Panel", R"({"type": "Image"})")),
                kCentre,
                {}},
        HitCase{"APanelWhoseGroupDoesNotBlockRaycastsLetsItThrough",
                CanvasObject("C", ButtonObject("A", kMiddle, "C/A") + "," +
                                      Overlay("Panel", R"({"type": "CanvasGroup", "blocksRaycasts": false})",
                                              Overlay("Back", R"({"type": "Image"})"))),
                kCentre,
                {"A.Ping"}},
        HitCase{"AGroupIgnoringItsParentsTakesClicksAgain",
                CanvasObject("C", Overlay("Outer", R"({"type": "CanvasGroup", "blocksRaycasts": false})",
                                          Overlay("Inner",
                                                  R"({"type": "CanvasGroup", "ignoreParentGroups": true})",
                                                  ButtonObject("A", kMiddle, "C/Outer/Inner/A")))),
                kCentre,
                {"A.Ping"}},
        HitCase{"AGraphicThatIsNoRaycastTargetLetsItThrough",
                CanvasObject("C", ButtonObject("A", kMiddle, "C/A") + "," +
                                      Overlay("Shade", R"({"type": "Image", "raycastTarget": false})")),
                kCentre,
                {"A.Ping"}},
        HitCase{"AnInactiveOverlayLetsItThrough",
                CanvasObject("C", ButtonObject("A", kMiddle, "C/A") + "," +
                                      Overlay("Panel", R"({"type": "Image"})", "", R"("active": false)")),
                kCentre,
                {"A.Ping"}},
        HitCase{"ADisabledWidgetLeavesThePressToTheWidgetAboveIt",
                CanvasObject("C", ButtonObject("A", kMiddle, "C/A", "",
                                               ButtonObject("Inner", kMiddle, "C/A/Inner",
                                                            R"("enabled": false)"))),
                kCentre,
                {"A.Ping"}},
        HitCase{"AMaskHidesWhatIsScrolledOutOfView",
                CanvasObject(
                    "C", Widget("View", kMiddle, R"({"type": "RectMask"})",
                                ButtonObject("A", R"("anchoredPosition": [300, 0], "sizeDelta": [200, 100])",
                                             "C/View/A"))),
                {1260, 540},
                {}},
        HitCase{"WithoutTheMaskTheSameButtonIsHit",
                CanvasObject(
                    "C", Widget("View", kMiddle, "",
                                ButtonObject("A", R"("anchoredPosition": [300, 0], "sizeDelta": [200, 100])",
                                             "C/View/A"))),
                {1260, 540},
                {"A.Ping"}},
        HitCase{"NothingIsHitOffTheWidgets",
                CanvasObject("C", ButtonObject("A", kMiddle, "C/A")),
                {100, 100},
                {}}),
    [](const auto& info) { return std::string(info.param.name); });

class UiPointer : public UiTest {};

// A is centred at x 660 and B at 1260, each 200 wide, so x 960 lies in the gap between them.
TEST_F(UiPointer, AClickNeedsPressAndReleaseOverTheSameButton) {
    Open(CanvasObject(
        "C", ButtonObject("A", R"("anchoredPosition": [-300, 0], "sizeDelta": [200, 100])", "C/A") + "," +
                 ButtonObject("B", R"("anchoredPosition": [300, 0], "sizeDelta": [200, 100])", "C/B")));
    TakeTrace();
    ui.PointerDown({660, 540});
    ui.PointerUp({1260, 540});
    EXPECT_TRUE(Clicks(*this).empty()) << "down on A, up on B";
    ui.PointerDown({660, 540});
    // Leaving the button does not end the press. What counts is where the pointer went down and
    // where it is released.
    ui.PointerMove({960, 540});
    ui.PointerUp({660, 540});
    EXPECT_EQ(Clicks(*this), Lines{"A.Ping"}) << "away and back before the release";
}

// The second argument tells the pointers apart. B is released first and so comes first in the
// trace, though A was pressed first.
TEST_F(UiPointer, EachFingerIsFollowedOnItsOwn) {
    Open(CanvasObject(
        "C", ButtonObject("A", R"("anchoredPosition": [-300, 0], "sizeDelta": [200, 100])", "C/A") + "," +
                 ButtonObject("B", R"("anchoredPosition": [300, 0], "sizeDelta": [200, 100])", "C/B")));
    TakeTrace();
    ui.PointerDown({660, 540}, 0);
    ui.PointerDown({1260, 540}, 1);
    ui.PointerUp({1260, 540}, 1);
    ui.PointerUp({660, 540}, 0);
    EXPECT_EQ(Clicks(*this), (Lines{"B.Ping", "A.Ping"}));
}

TEST_F(UiPointer, APressWhoseReleaseWasLostIsCancelledByTheNextPress) {
    Open(CanvasObject("C", ButtonObject("A", kMiddle, "C/A")));
    TakeTrace();
    ui.PointerDown(kCentre);
    // A second press of the same pointer without a release drops the first one and fires nothing.
    // The single release that follows then completes only the new press, giving one click and not
    // two.
    ui.PointerDown(kCentre);
    EXPECT_TRUE(Clicks(*this).empty());
    ui.PointerUp(kCentre);
    EXPECT_EQ(Clicks(*this), Lines{"A.Ping"});
}

TEST_F(UiPointer, QueuedEventsAreDispatchedInTheInputPhaseAtAnyTimeScale) {
    Open(CanvasObject("C", ButtonObject("A", kMiddle, "C/A")));
    // A time scale of zero stops scaled time, as in a paused game, and the menu must still answer
    // clicks.
    engine->SetTimeScale(0);
    TakeTrace();
    // Press and release are queued for the same frame, so the click depends on the events being
    // handled one after the other and not on the pointer's state at the end of the frame.
    input.Queue({PointerPhase::Down, kCentre});
    input.Queue({PointerPhase::Up, kCentre});
    EXPECT_TRUE(Clicks(*this).empty()) << "nothing before the frame";
    Step();
    EXPECT_EQ(Clicks(*this), Lines{"A.Ping"});
    // A tap inside one frame sets both edge flags while the pointer is not held. The next step
    // clears the press flag again, so code reading it sees the press for one frame.
    EXPECT_TRUE(input.pointerWentDown() && input.pointerWentUp() && !input.pointerHeld());
    Step();
    EXPECT_FALSE(input.pointerWentDown());
}

TEST_F(UiPointer, ACoverTakesThePointerFromEveryWidget) {
    Open(CanvasObject("C", ButtonObject("A", kMiddle, "C/A")));
    bool covered = true;
    // The predicate captures the flag by reference, so changing the variable below covers or
    // uncovers the widgets without another SetCover call.
    ui.SetCover([&] { return covered; });
    TakeTrace();
    input.Queue({PointerPhase::Down, kCentre});
    input.Queue({PointerPhase::Up, kCentre});
    Step();
    ui.Click(kCentre);
    EXPECT_TRUE(Clicks(*this).empty()) << "queued and direct clicks under the cover";
    // The widgets ignore the events but do not remove them from the input, so both can still be
    // read after the step.
    EXPECT_EQ(input.pointerEvents().size(), 2u) << "the events stay for whoever drew the cover";

    // This time the press reaches A in one frame and the cover appears before the release in the
    // next.
    covered = false;
    input.Queue({PointerPhase::Down, kCentre});
    Step();
    covered = true;
    input.Queue({PointerPhase::Up, kCentre});
    Step();
    EXPECT_TRUE(Clicks(*this).empty()) << "a press held when the cover came ends without a click";

    // Once uncovered, a fresh click works, so the press that was cut short leaves nothing behind
    // to block the button.
    covered = false;
    ui.Click(kCentre);
    EXPECT_EQ(Clicks(*this), Lines{"A.Ping"});
}

// A click fires only while the button is active and interactable; invoking the event
// from code fires regardless.
struct ButtonCase {
    const char* name;
    // Runs after the scene is open. It gets the test for looking up other objects by path, as the
    // group and parent cases do, and the button for changing it directly.
    std::function<void(UiTest&, Button&)> setUp;
    bool respondsToClicks;
};
void PrintTo(const ButtonCase& c, std::ostream* os) {
    *os << c.name;
}

class UiButtonRule : public UiTest, public ::testing::WithParamInterface<ButtonCase> {};

// The button fills a panel that carries a CanvasGroup, so one scene serves every case, whether the
// change is made on the button, its object, its parent or the group.
TEST_P(UiButtonRule, ClicksFireOnlyWhenActiveAndInteractableButCodeAlwaysCan) {
    Open(CanvasObject(
        "C", Widget("Panel", kMiddle, R"({"type": "CanvasGroup"})",
                    ButtonObject("A", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                                 "C/Panel/A"))));
    // Fetched before setUp changes anything, and used afterwards for Press and Invoke even where
    // the object has been made inactive.
    Button* button = Get<Button>("C/Panel/A");
    GetParam().setUp(*this, *button);
    Lines expected = GetParam().respondsToClicks ? Lines{"A.Ping"} : Lines{};
    TakeTrace();
    ui.Click(kCentre);
    EXPECT_EQ(Clicks(*this), expected) << "a click at the button";
    // Press follows the same conditions as a click and returns whether it fired. Clicks empties
    // the trace on each call, so every check sees only the step just before it.
    EXPECT_EQ(button->Press(), GetParam().respondsToClicks);
    EXPECT_EQ(Clicks(*this), expected) << "Press";
    button->onClick.Invoke();
    EXPECT_EQ(Clicks(*this), Lines{"A.Ping"}) << "the event invoked from code";
}

// The first row changes nothing and shows that the scene itself works; without it, the other rows
// could pass with a button that never responds.
INSTANTIATE_TEST_SUITE_P(
    , UiButtonRule,
    ::testing::Values(
        ButtonCase{"Interactable", [](UiTest&, Button&) {}, true},
        ButtonCase{"NotInteractable", [](UiTest&, Button& b) { b.interactable = false; }, false},
        ButtonCase{"InsideANonInteractableGroup",
                   [](UiTest& t, Button&) { t.Get<CanvasGroup>("C/Panel")->interactable = false; }, false},
        ButtonCase{"ItsObjectInactive", [](UiTest&, Button& b) { b.gameObject().SetActive(false); }, false},
        ButtonCase{"ItsParentInactive", [](UiTest& t, Button&) { t.Object("C/Panel")->SetActive(false); },
                   false},
        ButtonCase{"TheComponentDisabled", [](UiTest&, Button& b) { b.SetEnabled(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
