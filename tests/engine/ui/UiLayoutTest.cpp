// Where widgets land on screens of different shapes, and that a click by screen position finds
// them there.

#include "UiFixture.h"

#include "engine/ui/UiRect.h"

namespace th::test {
namespace {

// Checks the pixel rectangles that anchors, pivots, offsets and canvas scaling produce, then that
// clicks aimed at those pixels reach the button. Each table row sets a screen size, opens a canvas
// built from JSON and compares ScreenRect with numbers worked out by hand. Coordinates start at
// the bottom left with y going up. The screen size is shared state that the fixture resets around
// each test, so a row may change it freely.
struct LayoutCase {
    const char* name;
    int width, height;
    // When empty, the canvas keeps its defaults, which the expected numbers take as a 1920x1080
    // reference with an even blend of width and height.
    const char* canvasFields;
    const char* children; // under the canvas; the widget measured is "Canvas/T" or "Canvas/P/T"
    const char* target;
    Rect expected;
};
// GoogleTest finds this overload through the argument's type and prints the case name in messages
// instead of the struct's bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class UiLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// The tolerance of 0.01 pixel covers expected values that are rounded to three decimals.
TEST_P(UiLayout, RectsFollowAnchorsAndCanvasScale) {
    const LayoutCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Open(CanvasObject("Canvas", c.children, c.canvasFields));
    Rect r = Get<UiRect>(c.target)->ScreenRect();
    EXPECT_NEAR(r.x, c.expected.x, 0.01f);
    EXPECT_NEAR(r.y, c.expected.y, 0.01f);
    EXPECT_NEAR(r.width, c.expected.width, 0.01f);
    EXPECT_NEAR(r.height, c.expected.height, 0.01f);
}

// Shared by two rows. At scale 1 on 2400x1080 the left edge is 2400 - 20 - 200 = 2180. Matching
// width on 1024x768 gives 1024 / 1920 = 0.5333, so the 200 units become 106.667 pixels and the
// margin 10.667.
const char* kTopRight = R"({"name": "T", "components": [{"type": "UiRect", "anchorMin": [1, 1],
    "anchorMax": [1, 1], "pivot": [1, 1], "anchoredPosition": [-20, -20], "sizeDelta": [200, 100]}]})";

// The blend row has a width ratio of 2 and a height ratio of 1, so the scale is the square root of
// 2 and the default 100 units become 141.421 pixels. In the scaled parent, P's 400 units at half
// scale span 860 to 1060 by 440 to 640, and T hangs from that top-right corner at 50 pixels a
// side. Case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    , UiLayout,
    ::testing::Values(
        LayoutCase{"PinnedToTheCentre",
                   1920,
                   1080,
                   "",
                   R"({"name": "T", "components": [{"type": "UiRect", "sizeDelta": [200, 100]}]})",
                   "Canvas/T",
                   {860, 490, 200, 100}},
        LayoutCase{
            "PivotAndOffsetFromACorner",
            1920,
            1080,
            "",
            R"({"name": "T", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
                       "pivot": [0, 0], "anchoredPosition": [30, 40], "sizeDelta": [100, 50]}]})",
            "Canvas/T",
            {30, 40, 100, 50}},
        LayoutCase{
            "StretchedWithMargins",
            1920,
            1080,
            "",
            R"({"name": "T", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                       "sizeDelta": [-40, -60]}]})",
            "Canvas/T",
            {20, 30, 1880, 1020}},
        LayoutCase{"MatchingHeightOnA20by9Phone",
                   2400,
                   1080,
                   R"("matchWidthOrHeight": 1)",
                   kTopRight,
                   "Canvas/T",
                   {2180, 960, 200, 100}},
        LayoutCase{"MatchingWidthOnA4by3Tablet",
                   1024,
                   768,
                   R"("matchWidthOrHeight": 0)",
                   kTopRight,
                   "Canvas/T",
                   {906.667f, 704, 106.667f, 53.333f}},
        LayoutCase{"HalfwayMatchBlendsInLogSpace",
                   3840,
                   1080,
                   "",
                   R"({"name": "T", "components": [{"type": "UiRect"}]})",
                   "Canvas/T",
                   {1849.289f, 469.289f, 141.421f, 141.421f}},
        LayoutCase{
            "InsideAScaledParent",
            1920,
            1080,
            "",
            R"({"name": "P", "scale": [0.5, 0.5, 1], "components": [{"type": "UiRect", "sizeDelta": [400, 400]}],
                       "children": [{"name": "T", "components": [{"type": "UiRect", "anchorMin": [1, 1],
                       "anchorMax": [1, 1], "pivot": [1, 1]}]}]})",
            "Canvas/P/T",
            {1010, 590, 50, 50}},
        LayoutCase{"AnObjectWithoutARectPassesItsParentsOn",
                   1920,
                   1080,
                   "",
                   R"({"name": "P", "children": [{"name": "T", "components": [{"type": "UiRect",
                       "anchorMin": [0.5, 0], "anchorMax": [1, 0.5], "sizeDelta": [0, 0]}]}]})",
                   "Canvas/P/T",
                   {960, 0, 960, 540}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ScreenCase {
    const char* name;
    int width, height;
    Rect button; // where a 160x80 button 40 units in from the top-right corner must land
};
void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class UiClickByPosition : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

// The rectangle is checked first, so the clicks below can be aimed from the table's numbers.
TEST_P(UiClickByPosition, FindsACornerButtonOnEveryScreenShape) {
    const ScreenCase& c = GetParam();
    Screen::SetSize(c.width, c.height);
    Open(CanvasObject("Canvas",
                      ButtonObject("Close", R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "anchoredPosition": [-40, -40], "sizeDelta": [160, 80])",
                                   "Canvas/Close")));
    Rect r = Get<UiRect>("Canvas/Close")->ScreenRect();
    EXPECT_NEAR(r.x, c.button.x, 0.01f);
    EXPECT_NEAR(r.y, c.button.y, 0.01f);
    EXPECT_NEAR(r.width, c.button.width, 0.01f);
    EXPECT_NEAR(r.height, c.button.height, 0.01f);

    TakeTrace();
    // Each of these two clicks misses on one axis only: 5 pixels left of the button at a height it
    // covers, then 5 pixels above its top at its middle.
    ui.Click({c.button.x - 5, c.button.y + 5});
    ui.Click({c.button.x + c.button.width / 2, c.button.y + c.button.height + 5});
    EXPECT_TRUE(Clicks(*this).empty()) << "just outside the button";
    ui.Click(c.button.center());
    EXPECT_EQ(Clicks(*this), std::vector<std::string>{"Close.Ping"});
}

// The default canvas blends both ratios evenly. The phone has 1.25 and 1, whose geometric mean is
// 1.118, so 160 units become 178.885 pixels and the right margin 44.721. The tablet has 0.5333 and
// 0.7111, giving about 0.616.
INSTANTIATE_TEST_SUITE_P(
    , UiClickByPosition,
    ::testing::Values(ScreenCase{"Reference16by9", 1920, 1080, {1720, 960, 160, 80}},
                      ScreenCase{"Phone20by9", 2400, 1080, {2176.393f, 945.836f, 178.885f, 89.443f}},
                      ScreenCase{"Tablet4by3", 1024, 768, {900.833f, 694.100f, 98.534f, 49.267f}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
