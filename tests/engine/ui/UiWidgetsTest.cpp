// The widgets' value rules: toggles and their groups, drop-downs, scroll bars and scroll views.

#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiRect.h"

namespace th::test {
namespace {

using Lines = std::vector<std::string>;

// Toggles A, B, C side by side, 200 units apart, each a 100x100 square with a check mark.
std::string Toggles(const std::string& groupFields, const std::string& a, const std::string& b,
                    const std::string& c) {
    // The check mark is no raycast target, so a click at the centre lands on the toggle's own
    // image. The comma is added only when there are extra fields, which keeps the JSON valid
    // without them.
    auto toggle = [](const char* name, float x, const std::string& fields) {
        std::string path = std::string("C/") + name;
        return Widget(
            name, R"("anchoredPosition": [)" + std::to_string(x) + R"(, 0], "sizeDelta": [100, 100])",
            R"({"type": "Image"}, {"type": "Toggle", "group": "C", "graphic": ")" + path + R"(/Check")" +
                (fields.empty() ? "" : ", " + fields) + "}",
            Widget("Check", R"("sizeDelta": [60, 60])", R"({"type": "Image", "raycastTarget": false})"));
    };
    // The root object carries both the Canvas and the ToggleGroup, which is why each toggle names
    // its group by the path "C".
    return R"({"name": "C", "components": [{"type": "Canvas"}, {"type": "ToggleGroup")" +
           (groupFields.empty() ? "" : ", " + groupFields) + "}], \"children\": [" + toggle("A", -200, a) +
           "," + toggle("B", 0, b) + "," + toggle("C", 200, c) + "]}";
}

// Events from several toggles go into one shared list, so a test can check their order across the
// group as well as their values.
class UiToggles : public UiTest {
protected:
    // Records "<name> on|off" for every change event of these toggles.
    void Listen(std::initializer_list<const char*> names) {
        for (const char* name : names)
            Get<Toggle>(std::string("C/") + name)
                ->onValueChanged.AddListener(
                    [this, n = std::string(name)](bool on) { events.push_back(n + (on ? " on" : " off")); });
    }
    // Hands over the recorded events and leaves the list empty, so each expectation covers only
    // what happened since the previous call.
    Lines TakeEvents() { return std::exchange(events, {}); }
    Vector2 At(const char* name) { return Get<UiRect>(std::string("C/") + name)->ScreenRect().center(); }
    Lines events;
};

// Expected events come from the first SetIsOn(true) and the first two clicks. Setting the value it
// already has, setting it without notify and clicking while not interactable add nothing.
TEST_F(UiToggles, TheEventFiresOnlyWhenTheValueReallyChanges) {
    Open(CanvasObject("C",
                      Widget("T", R"("sizeDelta": [100, 100])", R"({"type": "Image"}, {"type": "Toggle"})")));
    auto* t = Get<Toggle>("C/T");
    Lines seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on ? "on" : "off"); });
    t->SetIsOn(false);
    t->SetIsOn(true);
    t->SetIsOn(true);
    t->SetIsOnWithoutNotify(false);
    EXPECT_FALSE(t->isOn());
    // The silent set above left the toggle off, so this click switches it on again and the next
    // one switches it off.
    ui.Click({960, 540});
    ui.Click({960, 540});
    t->interactable = false;
    ui.Click({960, 540});
    EXPECT_EQ(seen, (Lines{"on", "on", "off"}));
    EXPECT_FALSE(t->isOn());
}

TEST_F(UiToggles, SwitchingOneOnSwitchesTheOthersOffEachWithItsOwnEvent) {
    Open(Toggles("", R"("isOn": true)", "", ""));
    // The group settles its toggles during this step. Listening only afterwards keeps the recorded
    // events to those the test causes itself.
    Step();
    Listen({"A", "B", "C"});
    // The order matters here: the toggle that loses its place reports before the one that was
    // clicked.
    ui.Click(At("B"));
    EXPECT_EQ(TakeEvents(), (Lines{"A off", "B on"}));
    EXPECT_EQ(Get<Graphic>("C/A/Check")->canvasAlpha(), 0) << "A's check mark hides";
    EXPECT_EQ(Get<Graphic>("C/B/Check")->canvasAlpha(), 1);

    ui.Click(At("B"));
    EXPECT_TRUE(TakeEvents().empty()) << "the last one on stays on";
    EXPECT_TRUE(Get<Toggle>("C/B")->isOn());

    // Switching on from code follows the same group rule as a click, with the same order of
    // events.
    Get<Toggle>("C/C")->SetIsOn(true);
    EXPECT_EQ(TakeEvents(), (Lines{"B off", "C on"}));

    // The silence covers the whole group: C goes off as a result of this call, yet neither A nor C
    // fires.
    Get<Toggle>("C/A")->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_FALSE(Get<Toggle>("C/C")->isOn()) << "switched off silently";
}

// Same click on the only toggle that is on as in the test before, but allowSwitchOff lets it go
// off and leaves the group with none on.
TEST_F(UiToggles, AGroupThatAllowsSwitchingOffLetsTheLastOneGo) {
    Open(Toggles(R"("allowSwitchOff": true)", R"("isOn": true)", "", ""));
    Step();
    Listen({"A", "B", "C"});
    ui.Click(At("A"));
    EXPECT_EQ(TakeEvents(), Lines{"A off"});
    EXPECT_FALSE(Get<ToggleGroup>("C")->AnyTogglesOn());
}

TEST_F(UiToggles, AnInactiveToggleIsNoLongerPartOfTheGroup) {
    Open(Toggles("", R"("isOn": true)", "", ""));
    Step();
    // Deactivated after the group has started, so this checks that a member leaves. B then
    // switches on without touching A, and both hold the value on.
    Object("C/A")->SetActive(false);
    Listen({"A", "B", "C"});
    Get<Toggle>("C/B")->SetIsOn(true);
    EXPECT_EQ(TakeEvents(), Lines{"B on"});
    EXPECT_TRUE(Get<Toggle>("C/A")->isOn());
}

TEST_F(UiToggles, TheGroupSettlesTheSceneFilesValuesAtItsStart) {
    Open(Toggles("", "", R"("isOn": true)", R"("isOn": true)"));
    // Listening comes before the first step here, unlike in the other tests, because the events of
    // the settling itself are what is checked. B and C both load as on; B keeps its value and C is
    // switched off with an event.
    Listen({"A", "B", "C"});
    Step();
    EXPECT_EQ(TakeEvents(), Lines{"C off"});
}

// The events field lists what SetValue alone must fire; the start value is set silently and before
// the listener is added.
struct DropdownCase {
    const char* name;
    int options;
    int start;
    int set;
    int expected;
    std::vector<int> events;
};
void PrintTo(const DropdownCase& c, std::ostream* os) {
    *os << c.name;
}

// UiTest already brings the gtest fixture base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class UiDropdownValue : public UiTest, public ::testing::WithParamInterface<DropdownCase> {};

TEST_P(UiDropdownValue, ClampsToTheOptionsAndFiresOnlyOnAChange) {
    const DropdownCase& c = GetParam();
    Open(CanvasObject("C", Widget("D", "", R"({"type": "Dropdown"})")));
    auto* d = Get<Dropdown>("C/D");
    // The options must be in place before SetValue, which clamps to their count.
    for (int i = 0; i < c.options; ++i)
        d->options.push_back("Option " + std::to_string(i));
    d->SetValueWithoutNotify(c.start);
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });
    d->SetValue(c.set);
    EXPECT_EQ(d->value(), c.expected);
    EXPECT_EQ(seen, c.events);
}

// With three options the valid values are 0 to 2. Setting 7 from 0 stores 2 and fires 2, the
// clamped value and not the requested one. Setting 9 from 2 also clamps to 2, which is no change,
// so nothing fires.
INSTANTIATE_TEST_SUITE_P(, UiDropdownValue,
                         ::testing::Values(DropdownCase{"TheSameValue", 3, 1, 1, 1, {}},
                                           DropdownCase{"AnotherValue", 3, 0, 2, 2, {2}},
                                           DropdownCase{"PastTheLastClampsToIt", 3, 0, 7, 2, {2}},
                                           DropdownCase{"PastTheLastWhenAtItChangesNothing", 3, 2, 9, 2, {}},
                                           DropdownCase{"BelowTheFirstClampsToIt", 3, 2, -4, 0, {0}},
                                           DropdownCase{"NoOptionsChangeNothing", 0, 0, 1, 0, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

class UiDropdown : public UiTest {};

// Below is centred 300 units under the drop-down, clear of the open list, so a press there can
// tell closing the list apart from clicking the button.
TEST_F(UiDropdown, AClickOpensTheListAndTheListTakesTheNextPress) {
    Open(CanvasObject(
        "C",
        Widget("D", R"("sizeDelta": [300, 60])",
               R"({"type": "Image"}, {"type": "Dropdown", "options": ["Day", "Dusk", "Night"],
                                      "captionText": "C/D/Caption"})",
               Widget("Caption", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                      R"({"type": "Text", "raycastTarget": false})")) +
            "," +
            ButtonObject("Below", R"("anchoredPosition": [0, -300], "sizeDelta": [300, 60])", "C/Below")));
    Step();
    auto* d = Get<Dropdown>("C/D");
    EXPECT_EQ(Get<Text>("C/D/Caption")->text, "Day");
    std::vector<int> seen;
    d->onValueChanged.AddListener([&](int v) { seen.push_back(v); });

    ui.Click({960, 540});
    // The steps after this need an open list, so the test stops here if there is none.
    ASSERT_TRUE(d->expanded());
    // Entries hang below the drop-down (510..570), one drop-down height each: the third is 330..390.
    EXPECT_EQ(d->OptionAt({960, 480}), 0);
    // Screen y grows upwards, so 360 falls in the third entry, 330 to 390, which is index 2.
    ui.Click({960, 360});
    EXPECT_FALSE(d->expanded());
    EXPECT_EQ(d->value(), 2);
    EXPECT_EQ(Get<Text>("C/D/Caption")->text, "Night");

    TakeTrace();
    ui.Click({960, 540});
    // The list ends at 330 and the button spans 210 to 270, so this press is off the list but over
    // the button. Only the second press at the same point, with the list closed, reaches it.
    ui.Click({960, 240});
    EXPECT_FALSE(d->expanded()) << "a press off the list closes it";
    EXPECT_TRUE(Clicks(*this).empty()) << "and does not reach the button under it";
    ui.Click({960, 240});
    EXPECT_EQ(Clicks(*this), Lines{"Below.Ping"});
    // Opening the list and closing it by a press elsewhere fire no change; the single event is
    // from choosing Night.
    EXPECT_EQ(seen, std::vector<int>{2});
}

// A 400x400 scroll bar in the middle of the screen with a handle a quarter of its track.
class UiScrollbar : public UiTest {
protected:
    // Hides UiTest::Open, hence the qualified call inside. The handle's sizeDelta is zero, so its
    // extent comes from its anchors alone, which are what the scroll bar moves.
    Scrollbar* Open(int direction) {
        UiTest::Open(CanvasObject(
            "C",
            Widget("Bar", R"("sizeDelta": [400, 400])",
                   R"({"type": "Image"}, {"type": "Scrollbar", "size": 0.25, "handleRect": "C/Bar/Handle",
                            "direction": )" +
                       std::to_string(direction) + "}",
                   Widget("Handle", R"("sizeDelta": [0, 0])", R"({"type": "Image"})"))));
        return Get<Scrollbar>("C/Bar");
    }
};

TEST_F(UiScrollbar, StoresTheValueUnclampedAndDrawsItClamped) {
    Scrollbar* bar = Open(0);
    std::vector<float> seen;
    bar->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    auto* handle = Get<UiRect>("C/Bar/Handle");
    bar->SetValue(1.5f);
    EXPECT_EQ(bar->value(), 1.5f);
    // A handle of size 0.25 leaves 0.75 of the track to travel. The value 1.5 is drawn as 1,
    // putting the handle at 0.75 to 1; -0.5 is drawn as 0, putting it at 0 to 0.25.
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.75f);
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 1.0f);
    // Repeating 1.5 fires nothing, as the comparison is with the stored value and not with the
    // clamped one that is drawn.
    bar->SetValue(1.5f);
    bar->SetValue(-0.5f);
    EXPECT_EQ(bar->value(), -0.5f);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.0f);
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 0.25f);
    EXPECT_EQ(seen, (std::vector<float>{1.5f, -0.5f}));
}

// The drag is in screen pixels with y upwards, and start may lie outside 0 to 1.
struct DragCase {
    const char* name;
    ScrollbarDirection direction;
    float start;
    Vector2 drag;
    float expected;
};
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class UiScrollbarDrag : public UiScrollbar, public ::testing::WithParamInterface<DragCase> {};

// The track is 400 px and the handle a quarter of it, so the handle travels 300 px.
TEST_P(UiScrollbarDrag, TheHandleFollowsThePointerWithinTheTrack) {
    const DragCase& c = GetParam();
    Scrollbar* bar = Open(int(c.direction));
    bar->SetValue(c.start);
    // The press is at the middle of the track, which is off the handle when the value is 0 or 1.
    // The value still changes by the length of the drag and doesn't jump to the pointer.
    Vector2 from{960, 540};
    ui.Drag(from, from + c.drag);
    EXPECT_NEAR(bar->value(), c.expected, 1e-4f);
}

// Movement across the bar's axis is ignored: {150, 40} gives 150 / 300 = 0.5. From 0.5, 600 px
// would reach 2.5 and stops at 1. In RightToLeft a drag to the right lowers the value, from 1 to
// 0.5. A start of -2 counts as 0 once dragged, so 75 px gives 0.25.
INSTANTIATE_TEST_SUITE_P(
    , UiScrollbarDrag,
    ::testing::Values(DragCase{"LeftToRight", ScrollbarDirection::LeftToRight, 0, {150, 40}, 0.5f},
                      DragCase{
                          "LeftToRightStopsAtTheEnd", ScrollbarDirection::LeftToRight, 0.5f, {600, 0}, 1},
                      DragCase{"RightToLeft", ScrollbarDirection::RightToLeft, 1, {150, 0}, 0.5f},
                      DragCase{"BottomToTop", ScrollbarDirection::BottomToTop, 0, {40, 150}, 0.5f},
                      DragCase{"TopToBottom", ScrollbarDirection::TopToBottom, 0, {0, -150}, 0.5f},
                      DragCase{"FromAnUnclampedValue", ScrollbarDirection::LeftToRight, -2, {75, 0}, 0.25f}),
    [](const auto& info) { return std::string(info.param.name); });

// A 400x200 viewport in the middle of the screen; its content is a 1200x200 strip starting at
// the viewport's left edge, holding a button near its start; a horizontal scroll bar below.
class UiScrollView : public UiTest {
protected:
    // The content is 1200 wide in a 400 wide viewport, so it has 800 px to scroll.
    ScrollRect* Open(int movementType) {
        UiTest::Open(CanvasObject(
            "C",
            Widget(
                "View", R"("sizeDelta": [400, 200])",
                R"({"type": "Image"}, {"type": "RectMask"}, {"type": "ScrollRect", "content": "C/View/Content",
                       "horizontalScrollbar": "C/Bar", "movementType": )" +
                    std::to_string(movementType) + "}",
                Widget("Content", R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                       "sizeDelta": [1200, 200])",
                       "",
                       ButtonObject("Item", R"("anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                           "anchoredPosition": [100, 0], "sizeDelta": [150, 150])",
                                    "C/View/Content/Item"))) +
                "," +
                Widget("Bar", R"("anchoredPosition": [0, -150], "sizeDelta": [400, 30])",
                       R"({"type": "Image"}, {"type": "Scrollbar"})")));
        return Get<ScrollRect>("C/View");
    }
    // Zero at the start and -800 at the end; positive when pulled past the start.
    float contentX() { return Get<UiRect>("C/View/Content")->anchoredPosition.x; }
};

TEST_F(UiScrollView, DraggingMovesTheContentAndTheScrollbarFollows) {
    ScrollRect* view = Open(int(MovementType::Clamped));
    auto* bar = Get<Scrollbar>("C/Bar");
    // The bar's size is the visible share of the content, 400 / 1200.
    EXPECT_NEAR(bar->size(), 1.0f / 3, 1e-4f);
    // The pointer goes 400 px left and 60 up. Only the 400 counts, and 400 of 800 px is the
    // position 0.5.
    ui.Drag({1000, 540}, {600, 600});
    EXPECT_NEAR(contentX(), -400, 1e-3f) << "horizontal only";
    EXPECT_NEAR(view->horizontalNormalizedPosition(), 0.5f, 1e-4f);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    // No move is sent between press and release. The 1000 px to the left would take the content
    // from -400 to -1400, so it stops at -800.
    ui.PointerDown({1000, 540});
    ui.PointerUp({0, 540});
    EXPECT_NEAR(contentX(), -800, 1e-3f)
        << "a release far from the press drags there; a clamped view stops at the end";

    // The link works both ways: 0.25 of the 800 px range puts the content at -200.
    bar->SetValue(0.25f);
    EXPECT_NEAR(contentX(), -200, 1e-3f) << "the scroll bar moves the content";
}

TEST_F(UiScrollView, ADragOnAButtonScrollsInsteadOfClicking) {
    Open(int(MovementType::Clamped));
    // The viewport's left edge is at 960 - 200 = 760, and the button's centre is 100 px into the
    // content.
    Vector2 item{760 + 100, 540};
    TakeTrace();
    ui.Drag(item, item - Vector2{100, 0});
    EXPECT_TRUE(Clicks(*this).empty());
    EXPECT_NEAR(contentX(), -100, 1e-3f);
    // The button has moved 100 px left with the content. A press there without a drag does click
    // it, so the earlier drag leaves no lasting effect on the button.
    ui.Click(item - Vector2{100, 0});
    EXPECT_EQ(Clicks(*this), Lines{"Item.Ping"});
}

TEST_F(UiScrollView, AnElasticViewPulledPastItsStartSpringsBackEvenWhenPaused) {
    Open(int(MovementType::Elastic));
    auto* bar = Get<Scrollbar>("C/Bar");
    // Press and move are sent separately, so the position can be read while the pointer is still
    // held and before the spring starts.
    ui.PointerDown({1000, 540});
    ui.PointerMove({1200, 540});
    float pulled = contentX();
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 200) << "resists the pull";
    // Depends on the scroll bar storing its value unclamped, as UiScrollbar checks.
    EXPECT_LT(bar->value(), 0) << "the scroll bar holds the value past the end";
    ui.PointerUp({1200, 540});
    // With the time scale at 0, the spring can finish within these 30 frames only if it runs on
    // time that the scale doesn't stop.
    engine->SetTimeScale(0);
    Step(30);
    EXPECT_NEAR(contentX(), 0, 1e-3f);
    EXPECT_NEAR(bar->value(), 0, 1e-4f);
}

} // namespace
} // namespace th::test
