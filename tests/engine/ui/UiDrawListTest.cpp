/*
 * Checks the flat list of draw items that BuildUiDrawList makes from a canvas: where each item
 * lands, how large its text is, in what order items come and how opacity and greying reach them.
 * The fixture loads one small canvas from JSON before each test, and the tests look items up by
 * object path. One test rebuilds the list for two screen shapes; the other changes a group's alpha
 * and rebuilds, since a list is a snapshot of the objects at the time of the call.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace th::test {
namespace {

class UiDrawListTest : public UiTest {
public:
    // The order of the widgets here matters: the draw order test expects Backdrop, Pause and Panel
    // in this sequence. Label and Locked are nested so that stretching, group alpha and greying
    // can be checked on a child as well as its parent.
    void SetUp() override {
        Open(CanvasObject(
            "Canvas",
            Widget("Backdrop", R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                   R"({"type": "Image", "color": [0.1, 0.2, 0.3, 1]})") +
                "," +
                ButtonObject("Pause", R"("anchorMin": [1, 1], "anchorMax": [1, 1],
                                           "anchoredPosition": [-90, -90], "sizeDelta": [130, 130])",
                             "Canvas/Pause", "",
                             Widget("Label",
                                    R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0])",
                                    R"({"type": "Text", "text": "II", "fontSize": 64})")) +
                "," +
                Widget("Panel", R"("sizeDelta": [400, 200])",
                       R"({"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "sprite": "ui/panel"})",
                       ButtonObject("Locked", R"("sizeDelta": [100, 50])", "Canvas/Panel/Locked",
                                    R"("interactable": false)")) +
                "," + Widget("Hidden", R"("sizeDelta": [50, 50])", R"({"type": "Image"})"),
            R"("referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5)"));
        Object("Canvas/Hidden")->SetActive(false);
    }

    // Matches on the Graphic an item was built from and gives null when that graphic was not
    // drawn. The result points into the given vector, so it is valid only until that list is
    // reassigned. The path must name an existing object, active or not.
    const UiDrawItem* Find(const std::vector<UiDrawItem>& items, const std::string& path) {
        const Graphic* g = Object(path)->GetComponent<Graphic>();
        for (const UiDrawItem& item : items)
            if (item.source == g) return &item;
        return nullptr;
    }
};

// Allows a twentieth of a pixel per component, enough for float rounding in the scaled layouts.
void ExpectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 0.05f) << what;
    EXPECT_NEAR(got.y, want.y, 0.05f) << what;
    EXPECT_NEAR(got.width, want.width, 0.05f) << what;
    EXPECT_NEAR(got.height, want.height, 0.05f) << what;
}

// The corner button keeps its margin from the top-right corner and the text its share of
// the button, scaled by the canvas's blend of width and height, on a wide phone as on the
// reference screen.
TEST_F(UiDrawListTest, RectsAndTextSizeFollowTheCanvasScaleOnTwoScreenShapes) {
    struct Case {
        Vector2 screen;
        float scale; // pixels per canvas unit: sqrt(width ratio x height ratio) at match 0.5
    };
    // The height ratio is 1 on both screens, so just the width counts: 2400 / 1920 = 1.25, and its
    // square root is about 1.118.
    const Case cases[] = {{{1920, 1080}, 1.0f}, {{2400, 1080}, std::sqrt(2400.0f / 1920.0f)}};
    for (const Case& c : cases) {
        // The global screen size and the argument below are kept equal, so layout code reading
        // either one sees the same screen.
        Screen::SetSize(int(c.screen.x), int(c.screen.y));
        auto items = BuildUiDrawList(c.screen);
        const UiDrawItem* backdrop = Find(items, "Canvas/Backdrop");
        const UiDrawItem* button = Find(items, "Canvas/Pause");
        const UiDrawItem* label = Find(items, "Canvas/Pause/Label");
        // Stops here if an item is missing, because the lines below dereference all three.
        ASSERT_TRUE(backdrop && button && label) << c.screen.x;
        ExpectRect(backdrop->rect, {0, 0, c.screen.x, c.screen.y}, "backdrop fills the screen");
        // The rect's origin is its lower-left corner with y growing upwards, so the top-right
        // anchor means subtracting the 90-unit offset from both sizes. At 1920x1080 the centre is
        // (1830, 990) and the rect starts at (1765, 925); at 2400x1080 the side grows to about
        // 145.3 and the centre moves to about (2299.4, 979.4).
        float side = 130 * c.scale, centreX = c.screen.x - 90 * c.scale, centreY = c.screen.y - 90 * c.scale;
        ExpectRect(button->rect, {centreX - side / 2, centreY - side / 2, side, side}, "corner button");
        ExpectRect(label->rect, button->rect, "label stretched over its button");
        EXPECT_NEAR(label->fontPixels, 64 * c.scale, 0.01f);
        EXPECT_EQ(label->kind, UiDrawKind::Text);
        EXPECT_EQ(label->text, "II");
        ExpectRect(button->rect, Object("Canvas/Pause")->GetComponent<UiRect>()->ScreenRectFor(c.screen),
                   "drawn where clicks hit");
    }
}

TEST_F(UiDrawListTest, DrawOrderOpacityGreyingAndHiddenObjects) {
    auto items = BuildUiDrawList(Screen::size());
    // Turns an item's address into its position in the list, with -1 for one that is not drawn. It
    // captures items by reference, so it reads whatever list is current.
    auto index = [&](const std::string& path) {
        const UiDrawItem* item = Find(items, path);
        return item ? item - items.data() : -1;
    };
    // A later item paints over an earlier one. Parents come before their children, and the whole
    // of Pause, label included, comes before its next sibling Panel.
    EXPECT_LT(index("Canvas/Backdrop"), index("Canvas/Pause"));
    EXPECT_LT(index("Canvas/Pause"), index("Canvas/Pause/Label"));
    EXPECT_LT(index("Canvas/Pause/Label"), index("Canvas/Panel"));
    EXPECT_EQ(index("Canvas/Hidden"), -1) << "an inactive object draws nothing";

    const UiDrawItem* panel = Find(items, "Canvas/Panel");
    const UiDrawItem* locked = Find(items, "Canvas/Panel/Locked");
    ASSERT_TRUE(panel && locked);
    EXPECT_FLOAT_EQ(panel->color.a, 0.5f) << "the group's alpha";
    // Locked sets no alpha of its own in the fixture, so the 0.5 can only have come down from the
    // CanvasGroup on Panel.
    EXPECT_FLOAT_EQ(locked->color.a, 0.5f) << "passed on to what is below";
    EXPECT_GT(panel->cornerRadius, 0) << "a sprite image is drawn rounded when its file is missing";
    EXPECT_TRUE(locked->greyed);
    EXPECT_FALSE(Find(items, "Canvas/Pause")->greyed);

    Get<CanvasGroup>("Canvas/Panel")->alpha = 0;
    // Reassigning the list leaves the panel and locked pointers above stale, so the items are
    // looked up afresh. Both must be gone, as the group's zero alpha applies to the child too.
    items = BuildUiDrawList(Screen::size());
    EXPECT_EQ(Find(items, "Canvas/Panel"), nullptr) << "a faded-out panel is left out";
    EXPECT_EQ(Find(items, "Canvas/Panel/Locked"), nullptr);
}

} // namespace
} // namespace th::test
