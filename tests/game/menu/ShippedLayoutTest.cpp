// The shipped menu and HUD on a 16:9 screen, a 20:9 phone and a 4:3 tablet: no button lies off
// the screen or on another button it is shown with. Each panel's buttons are compared among
// themselves, and the top bar's with those of the panels shown under it; the titles of the
// top bar lie on none of its buttons. Entries of a scrolling list are the list's to clip. The
// top bar's coin count stays on one line inside its label up to the largest balance, and each
// picture quality inside its button; the menu's
// longest messages wrap within their boxes, and the completed panel's bottom row stays centred
// when Next is hidden.

#include "ShippedGameTest.h"

#include "engine/anim/Animation.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/LevelCompletePanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/SettingPanel.h"
#include "game/menu/UIManager.h"
#include "game/state/PrefKeys.h"

#include <stb_truetype.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace th::test {
namespace {

// A widget's name and its rectangle in screen pixels. The name serves the failure messages and
// also tells a widget from itself in ExpectApart.
struct Placed {
    std::string name;
    Rect rect;
};

// Rectangles overlap only if they do so on both axes, by more than half a pixel. Next to one that
// spans 0 to 100, a rectangle starting at 99.6 still counts as touching, since 100.1 is not below
// 100, but one starting at 99 overlaps.
bool Overlap(const Rect& a, const Rect& b) {
    constexpr float kTouch = 0.5f; // edges that meet are not an overlap
    return a.x + kTouch < b.x + b.width && b.x + kTouch < a.x + a.width && a.y + kTouch < b.y + b.height &&
           b.y + kTouch < a.y + a.height;
}

std::string Describe(const Rect& r) {
    std::ostringstream out;
    out << "(" << int(r.x) << ", " << int(r.y) << ", " << int(r.width) << " x " << int(r.height) << ")";
    return out.str();
}

// How wide the renderer draws a line of text: Dear ImGui sizes a font by its pixel height and
// adds up the glyphs' advances, unsnapped; a line wider than its rectangle wraps.
float TextWidth(const std::string& contentDir, const std::string& text, float pixels, bool bold = true) {
    const std::string name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    std::string file = contentDir + "/fonts/" + name;
    // Content without its own copy of the font falls back to the system's.
    if (!std::filesystem::exists(file)) file = "/usr/share/fonts/truetype/dejavu/" + name;
    std::ifstream in(file, std::ios::binary);
    // stb_truetype keeps a pointer into these bytes and copies nothing, so they must live as long
    // as font is used.
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    stbtt_fontinfo font;
    // The test for an empty file comes first, so stb_truetype is never handed a buffer with
    // nothing in it. The failure is recorded because the returned 0 would pass every check against
    // a maximum width.
    if (bytes.empty() || !stbtt_InitFont(&font, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        ADD_FAILURE() << "cannot read the font " << file;
        return 0;
    }
    float scale = stbtt_ScaleForPixelHeight(&font, pixels);
    float width = 0;
    // Each byte is taken as one code point, so the text has to be plain ASCII. Advances are in
    // font units: at a scale of 0.02 an advance of 1400 adds 28 pixels.
    for (unsigned char c : text) {
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
        width += float(advance) * scale;
    }
    return width;
}

// The lines a text wraps into at word breaks within `width`, as the renderer breaks it.
std::vector<std::string> Wrapped(const std::string& contentDir, const std::string& text, float pixels,
                                 float width, bool bold) {
    // Words are added to a line until the next one would make it too wide, and that word then
    // starts a new line. A word too wide on its own is not split but stays a line by itself, so
    // callers must check the width of the lines too. Empty text gives no lines.
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    while (words >> word) {
        std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && TextWidth(contentDir, longer, pixels, bold) > width) {
            lines.push_back(line);
            longer = word;
        }
        line = longer;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// The parameter is the screen size in pixels, and each test runs once for every size in the list
// at the end.
class ShippedLayout : public ShippedGameTest, public ::testing::WithParamInterface<Vector2> {
protected:
    // The screen size is global and would otherwise stay set for the tests that follow.
    ~ShippedLayout() override { Screen::ResetSize(); }

    // The buttons (or labels) of a panel that it shows now (one of two buttons in one place may
    // be hidden), where they stand when it is open, whether the panel is open or not.
    template <class Widget> std::vector<Placed> Under(const std::string& panel) {
        std::vector<Placed> out;
        GameObject* root = engine().activeScene().Find("Canvas/" + panel);
        EXPECT_NE(root, nullptr) << panel;
        if (!root) return out;
        // The true takes in inactive objects as well, without which a closed panel would give no
        // widgets.
        for (Widget* w : root->GetComponentsInChildren<Widget>(true)) {
            GameObject& o = w->gameObject();
            bool shown = true;
            // The climb stops below the root, so the panel's own active state is left out. A
            // button counts as hidden only if it, or something between it and the panel, is
            // switched off.
            for (GameObject* up = &o; up && up != root; up = up->parent())
                shown = shown && up->activeSelf();
            if (!shown) continue;
            if (o.GetComponentInParent<RectMask>()) continue; // a scrolling list's entries
            if (std::is_same_v<Widget, Text> && o.GetComponentInParent<Button>()) continue; // a button's own label
            if (auto* rect = o.GetComponent<UiRect>()) out.push_back({o.name(), rect->ScreenRect()});
        }
        return out;
    }

    // Half a pixel is allowed on each side, so that rounding in the layout does not count as
    // leaving the screen.
    void ExpectOnScreen(const std::vector<Placed>& buttons) {
        Vector2 s = GetParam();
        for (const Placed& b : buttons)
            EXPECT_TRUE(b.rect.x >= -0.5f && b.rect.y >= -0.5f && b.rect.x + b.rect.width <= s.x + 0.5f &&
                        b.rect.y + b.rect.height <= s.y + 0.5f)
                << b.name << " " << Describe(b.rect) << " is off the screen";
    }
    // Passing the same list twice compares a panel's widgets with each other, and the name check
    // keeps each from being compared with itself. Two widgets of one name are therefore not
    // compared, so names have to differ for a pair to be tested.
    void ExpectApart(const std::vector<Placed>& a, const std::vector<Placed>& b) {
        for (const Placed& x : a)
            for (const Placed& y : b)
                if (x.name != y.name && Overlap(x.rect, y.rect))
                    ADD_FAILURE() << x.name << " " << Describe(x.rect) << " overlaps " << y.name << " "
                                  << Describe(y.rect);
    }
    void ExpectPanelsLaidOut(const std::vector<std::string>& panels) {
        for (const std::string& panel : panels) {
            auto buttons = Under<Button>(panel);
            // An empty list would pass both checks below without testing anything.
            EXPECT_FALSE(buttons.empty()) << panel;
            ExpectOnScreen(buttons);
            ExpectApart(buttons, buttons);
        }
    }

    void Open(const std::string& scene) {
        // Set before the scene opens, so that it is laid out for the tested size from its first
        // frame.
        Screen::SetSize(int(GetParam().x), int(GetParam().y));
        ASSERT_TRUE(engine().OpenScene(scene));
        Seconds(1);
    }
};

TEST_P(ShippedLayout, MenuButtonsAreOnScreenAndApart) {
    Open("Splash");
    ExpectPanelsLaidOut({"TopBar", "MainMenuPanel", "GaragePanel", "ModePanel", "MissionPanel", "ShopPanel",
                         "SettingPanel", "MessagePanel", "RatePanel", "BuyConfirmPanel", "QuitPanel"});
    // Only these four panels are compared with the bar. The others are checked for overlaps within
    // themselves alone.
    auto bar = Under<Button>("TopBar");
    for (const char* under : {"MainMenuPanel", "GaragePanel", "ModePanel", "MissionPanel"})
        ExpectApart(bar, Under<Button>(under));
    ExpectApart(Under<Text>("TopBar"), bar);
}

TEST_P(ShippedLayout, TheLargestBalancesFitTheTopBarOnOneLine) {
    Open("Splash");
    const Text* label = Find<Text>("Canvas/TopBar/Box/Coins/Text");
    ASSERT_TRUE(label && UIManager::TopBar());
    const Rect box = Find<UiRect>("Canvas/TopBar/Box/Coins")->ScreenRect();
    for (int32_t balance : {1234567, 99999999, INT32_MAX}) {
        Prefs::SetInt(keys::GameCoins, balance);
        UIManager::TopBar()->ShowCoins();
        Step();
        // Built again after each change, since the text, font size and rectangle of the last
        // drawing are what count. The pointer taken below points into this list, so the list must
        // stay alive while it is used.
        const std::vector<UiDrawItem> list = BuildUiDrawList(GetParam());
        const UiDrawItem* drawn = nullptr;
        for (const UiDrawItem& item : list)
            if (item.source == label) drawn = &item;
        ASSERT_TRUE(drawn) << balance;
        float width = TextWidth(ShippedContent(), drawn->text, drawn->fontPixels);
        EXPECT_LE(width, drawn->rect.width) << "\"" << drawn->text << "\" wraps in " << Describe(drawn->rect);
        EXPECT_TRUE(drawn->rect.x >= box.x && drawn->rect.x + drawn->rect.width <= box.x + box.width)
            << Describe(drawn->rect) << " leaves its box " << Describe(box);
    }
    // Checked while the largest balance is on show, after the loop.
    ExpectApart(Under<Text>("TopBar"), Under<Button>("TopBar"));
}

TEST_P(ShippedLayout, TheLongestMenuMessagesFitTheirBoxes) {
    Open("Splash");
    struct Case {
        std::string panel;
        std::string message;
    };
    for (const Case& c : {Case{"MessagePanel", "You Don't have Enough Coins to purchase this bike."},
                          Case{"BuyConfirmPanel", "Buy this bike for 2,147,483,647 coins?"}}) {
        Text* label = Find<Text>("Canvas/" + c.panel + "/Box/Text");
        ASSERT_TRUE(label) << c.panel;
        // The text is set directly and the panel opened by its animation, so neither a failed
        // purchase nor a chosen bike is needed to see the message.
        label->text = c.message;
        Find<Animation>("Canvas/" + c.panel)->Play("Open");
        Seconds(0.5);
        const UiDrawItem* drawn = nullptr;
        const std::vector<UiDrawItem> list = BuildUiDrawList(GetParam());
        for (const UiDrawItem& item : list)
            if (item.source == label) drawn = &item;
        ASSERT_TRUE(drawn) << c.panel;
        const bool bold = label->fontStyle == FontStyle::Bold;
        auto lines = Wrapped(ShippedContent(), drawn->text, drawn->fontPixels, drawn->rect.width, bold);
        // Wrapping has already kept lines of several words within the width, so what can still
        // fail here is a single long word.
        for (const std::string& line : lines)
            EXPECT_LE(TextWidth(ShippedContent(), line, drawn->fontPixels, bold), drawn->rect.width)
                << c.panel << ": a word of \"" << line << "\" is wider than its box";
        // A line is taken as 1.1 times the font's height: three lines at 30 pixels need 99 pixels
        // of height.
        EXPECT_LE(float(lines.size()) * drawn->fontPixels * 1.1f, drawn->rect.height)
            << c.panel << ": " << lines.size() << " lines overflow " << Describe(drawn->rect);
        const Rect box = Find<UiRect>("Canvas/" + c.panel + "/Box")->ScreenRect();
        EXPECT_TRUE(drawn->rect.x >= box.x && drawn->rect.x + drawn->rect.width <= box.x + box.width &&
                    drawn->rect.y >= box.y && drawn->rect.y + drawn->rect.height <= box.y + box.height)
            << c.panel << ": " << Describe(drawn->rect) << " leaves its box " << Describe(box);
        // The message must also keep clear of the buttons that share its box.
        ExpectApart({{"Text", drawn->rect}}, Under<Button>(c.panel));
        Find<Animation>("Canvas/" + c.panel)->Play("Close");
        Seconds(0.5);
    }
}

TEST_P(ShippedLayout, EveryPictureQualityFitsItsButtonOnOneLine) {
    Open("Splash");
    auto* panel = Find<SettingPanel>("Canvas/SettingPanel");
    const Text* label = Find<Text>("Canvas/SettingPanel/Box/Picture/Value/Text");
    ASSERT_TRUE(panel && label);
    Find<Animation>("Canvas/SettingPanel")->Play("Open");
    Seconds(0.5);
    // There are four qualities and each press moves on by one, so four presses show every one,
    // whichever was set at the start.
    for (int press = 0; press < 4; ++press) {
        panel->QualityClick();
        Step();
        const std::vector<UiDrawItem> list = BuildUiDrawList(GetParam());
        const UiDrawItem* drawn = nullptr;
        for (const UiDrawItem& item : list)
            if (item.source == label) drawn = &item;
        ASSERT_TRUE(drawn) << label->text;
        EXPECT_LE(TextWidth(ShippedContent(), drawn->text, drawn->fontPixels), drawn->rect.width)
            << "\"" << drawn->text << "\" wraps in " << Describe(drawn->rect);
    }
}

TEST_P(ShippedLayout, TheCompletedPanelsBottomRowIsCentredWithOrWithoutNext) {
    struct Case {
        int mission;
        std::vector<std::string> row;
    };
    // Mission 1 has a next mission and mission 40, the last, has none, so Next is hidden for it.
    // The scene is opened anew for each case, after its mission is stored.
    for (const Case& c : {Case{1, {"Home", "Restart", "Next"}}, Case{40, {"Home", "Restart"}}}) {
        Prefs::SetInt(keys::Mission, c.mission);
        Prefs::SetInt(keys::RateClick, 1);
        Prefs::SetString(keys::GameMode, "Day");
        Open("Day");
        auto* panel = Find<LevelCompletePanel>("Canvas/LevelCompletePanel");
        ASSERT_TRUE(panel);
        panel->ShowPanel(30);
        Seconds(0.5);
        const Rect box = Find<UiRect>("Canvas/LevelCompletePanel/Box")->ScreenRect();
        std::vector<Placed> shown;
        for (const Placed& b : Under<Button>("LevelCompletePanel"))
            if (b.name == "Home" || b.name == "Restart" || b.name == "Next") shown.push_back(b);
        // Asserted, because the checks below index both lists and read the first two buttons.
        ASSERT_EQ(shown.size(), c.row.size()) << "mission " << c.mission;
        // The widgets come in the order of the hierarchy, while the comparison needs them from
        // left to right.
        std::sort(shown.begin(), shown.end(),
                  [](const Placed& a, const Placed& b) { return a.rect.x < b.rect.x; });
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_EQ(shown[i].name, c.row[i]) << "mission " << c.mission;
        // Centred under the box, and evenly spaced: no hole where a button is missing.
        float left = shown.front().rect.x - box.x;
        // In a box from 100 to 700, a row from 150 to 650 leaves 50 on either side.
        float right = box.x + box.width - (shown.back().rect.x + shown.back().rect.width);
        EXPECT_NEAR(left, right, 1) << "mission " << c.mission;
        // Each later step from button to button is compared with the first one. With only two
        // buttons there is nothing to compare, and the loop does not run.
        for (size_t i = 2; i < shown.size(); ++i)
            EXPECT_NEAR(shown[i].rect.x - shown[i - 1].rect.x, shown[1].rect.x - shown[0].rect.x, 1);
        // Two buttons at the outer places of a row of three would still be centred, and this
        // catches them: with buttons 100 wide and 20 apart, the hole would be 140.
        const float gap = shown[1].rect.x - (shown[0].rect.x + shown[0].rect.width);
        EXPECT_LT(gap, shown[0].rect.width) << "mission " << c.mission << ": a button's width between two";
        ExpectOnScreen(shown);
        ExpectApart(shown, shown);
    }
}

TEST_P(ShippedLayout, MissionButtonsAreOnScreenAndApart) {
    // Stored before the scene opens, so that it starts with a known mission and mode.
    Prefs::SetInt(keys::Mission, 1);
    Prefs::SetString(keys::GameMode, "Day");
    Open("Day");
    ExpectPanelsLaidOut({"HUD", "PausePanel", "LevelCompletePanel", "LevelFailedPanel", "MessagePanel", "RatePanel"});
}

INSTANTIATE_TEST_SUITE_P(, ShippedLayout, ::testing::Values(Vector2{1280, 720}, Vector2{2400, 1080}, Vector2{1024, 768}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names. The casts to int give "1280x720", where to_string on a float
                             // would put in decimal points.
                             return std::to_string(int(info.param.x)) + "x" + std::to_string(int(info.param.y));
                         });

} // namespace
} // namespace th::test
