// The menu's top bar, main menu and coins panel on the shipped menu, entered through start-up.

#include "PlayerTest.h"

#include "engine/core/Log.h"
#include "game/menu/MainPanel.h"
#include "game/menu/UIManager.h"
#include "game/services/GoogleMobileAdsDemoScript.h"
#include "game/shared/NumberFormat.h"
#include "game/shared/RateUs_Panel.h"
#include "game/state/PrefKeys.h"

#include <climits>

namespace th::test {
namespace {

// Walks the menu's panels by their buttons and checks titles, visibility, stored values, store
// pages and click sounds. The panel tests go through StartUp or load the Splash scene directly,
// after writing the Prefs that the load should find. The number tests need no scene and use plain
// TEST. Main panels replace each other and change panelOpen, while the shop and the settings come
// and go without changing it.
const std::string kTitle = "Canvas/TopBar/Box/Title";
const std::string kCoins = "Canvas/TopBar/Box/Coins/Text";

class MenuNavigatorTest : public PlayerTest {
protected:
    MainPanel& TopBar() { return *UIManager::manager->mainPanel; }
    Transform& Missions() { return engine().activeScene().Find("Canvas/MissionPanel/Box/Scroll/Content")->transform(); }
};

// CoinsText differs from FormatGrouped in two cases: 0 gives "0" and not an empty text, and
// negative balances stay ungrouped, so -1000 is "-1000" and not "-1,000".
TEST(CoinTextTest, GroupsByThreesFromOneUpAndWritesTheRestPlainly) {
    struct Case {
        int balance;
        const char* text;
    };
    for (Case c : {Case{0, "0"}, Case{1, "1"}, Case{999, "999"}, Case{1000, "1,000"}, Case{12500, "12,500"},
                   Case{1234567, "1,234,567"}, Case{INT_MAX, "2,147,483,647"}, Case{-20, "-20"},
                   Case{-1000, "-1000"}}) {
        // Grouped texts use the device's separator; the table is written with a comma.
        std::string expected;
        // Each comma in the table is swapped for the device's separator, which may be longer than
        // one byte, so the text is built piece by piece.
        for (const char* p = c.text; *p; ++p) expected += *p == ',' ? DeviceGroupSeparator() : std::string(1, *p);
        EXPECT_EQ(MainPanel::CoinsText(c.balance), expected) << c.balance;
    }
}

TEST(CoinTextTest, ThePatternTakesAnySeparatorAndTheCLocalesIsAComma) {
    EXPECT_EQ(FormatGrouped(1234567, "."), "1.234.567");
    // This separator takes three bytes in UTF-8, so the formatter has to insert a whole string and
    // not a single char.
    EXPECT_EQ(FormatGrouped(1234567, "\u202f"), "1\u202f234\u202f567");
    EXPECT_EQ(FormatGrouped(0, ","), "") << "the pattern shows no digit for 0";
    EXPECT_EQ(FormatGrouped(-1234, ","), "-1,234");
    // The smallest long long has no positive counterpart in its type, so a formatter that simply
    // negates the value would overflow here.
    EXPECT_EQ(FormatGrouped(LLONG_MIN, ","), "-9,223,372,036,854,775,808");
    // A locale name that does not exist must fall back to the comma as well, not to an empty
    // separator.
    for (const char* name : {"C", "POSIX", "no_SUCH.locale"}) EXPECT_EQ(GroupSeparatorOf(name), ",") << name;
}

TEST_F(MenuNavigatorTest, TheTopBarShowsTheStoredBalanceAtLoad) {
    Prefs::SetInt(keys::GameCoins, 1234567);
    StartUp();
    const std::string& sep = DeviceGroupSeparator();
    EXPECT_EQ(TextAt(kCoins), "1" + sep + "234" + sep + "567");
    EXPECT_EQ(TextAt(kTitle), "Main Menu");
    EXPECT_EQ(TopBar().panelOpen, PanelOpen::MainMenuPanel);
    EXPECT_TRUE(Showing("Canvas/MainMenuPanel"));
    // At load the main menu is the only main panel up, and neither the shop, the settings, a
    // message nor the rate prompt may show.
    for (const char* hidden : {"Canvas/GaragePanel", "Canvas/ModePanel", "Canvas/MissionPanel", "Canvas/ShopPanel",
                               "Canvas/SettingPanel", "Canvas/MessagePanel", "Canvas/RatePanel"})
        EXPECT_FALSE(Showing(hidden)) << hidden;
}

TEST_F(MenuNavigatorTest, TheMainPanelsFormAChainWalkedOneStepAtATime) {
    StartUp();
    struct Row {
        const char* button;
        const char* opens;
        PanelOpen after;
        const char* title;
    };
    // Each row starts on the panel the row before it opened, so the order matters. Forward and
    // back steps alternate so that every link of the chain is walked in both directions.
    const Row rows[] = {
        {"Canvas/MainMenuPanel/Box/Play", "Canvas/GaragePanel", PanelOpen::GaragePanel, "Garage"},
        {"Canvas/GaragePanel/Box/Back", "Canvas/MainMenuPanel", PanelOpen::MainMenuPanel, "Main Menu"},
        {"Canvas/MainMenuPanel/Box/Play", "Canvas/GaragePanel", PanelOpen::GaragePanel, "Garage"},
        {"Canvas/GaragePanel/Box/Play", "Canvas/ModePanel", PanelOpen::ModePanel, "Select Mode"},
        {"Canvas/ModePanel/Box/Back", "Canvas/GaragePanel", PanelOpen::GaragePanel, "Garage"},
        {"Canvas/GaragePanel/Box/Play", "Canvas/ModePanel", PanelOpen::ModePanel, "Select Mode"},
        {"Canvas/ModePanel/Box/Night", "Canvas/MissionPanel", PanelOpen::MissionPanel, "Select Mission"},
        {"Canvas/MissionPanel/Box/Back", "Canvas/ModePanel", PanelOpen::ModePanel, "Select Mode"},
        {"Canvas/ModePanel/Box/Day", "Canvas/MissionPanel", PanelOpen::MissionPanel, "Select Mission"},
    };
    const char* mains[] = {"Canvas/MainMenuPanel", "Canvas/GaragePanel", "Canvas/ModePanel", "Canvas/MissionPanel"};
    for (const Row& row : rows) {
        TapAndWait(row.button);
        EXPECT_EQ(TopBar().panelOpen, row.after) << row.button;
        EXPECT_EQ(TextAt(kTitle), row.title) << row.button;
        // All four panels are checked after each tap, so one that opens without the last one
        // closing fails too.
        for (const char* panel : mains)
            EXPECT_EQ(Showing(panel), std::string(panel) == row.opens) << row.button << ": " << panel;
        EXPECT_TRUE(Showing("Canvas/TopBar"));
    }
    // The walk chose Night first and Day last, so the later choice must have replaced the earlier
    // one.
    EXPECT_EQ(Prefs::GetString(keys::GameMode), "Day") << "the last choice stays";
}

TEST_F(MenuNavigatorTest, TheCoinsPanelTakesThePlaceOfTheOpenPanelAndBringsItBackFresh) {
    StartUp();
    TapAndWait("Canvas/MainMenuPanel/Box/Play");
    TapAndWait("Canvas/GaragePanel/Box/Play");
    TapAndWait("Canvas/ModePanel/Box/Day");
    // A Ref can be asked later whether its object still exists, which a plain pointer could not
    // tell once the list has been rebuilt.
    Ref<GameObject> oldEntry = &Missions().GetChild(0)->gameObject();

    TapAndWait("Canvas/TopBar/Box/Shop");
    EXPECT_EQ(TextAt(kTitle), "Best Deals");
    EXPECT_TRUE(Showing("Canvas/ShopPanel"));
    EXPECT_FALSE(Showing("Canvas/TopBar"));
    EXPECT_FALSE(Showing("Canvas/MissionPanel"));
    // The shop does not enter the chain: panelOpen keeps naming the hidden mission panel, and that
    // is how Back knows what to bring up.
    EXPECT_EQ(TopBar().panelOpen, PanelOpen::MissionPanel);

    TapAndWait("Canvas/ShopPanel/Box/Back");
    EXPECT_FALSE(Showing("Canvas/ShopPanel"));
    EXPECT_TRUE(Showing("Canvas/TopBar"));
    EXPECT_TRUE(Showing("Canvas/MissionPanel"));
    EXPECT_EQ(TextAt(kTitle), "Select Mission");
    EXPECT_FALSE(oldEntry) << "the list was built afresh";
    // The count shows that old entries are gone before new ones are added; a list that only
    // appended would hold 80.
    EXPECT_EQ(Missions().childCount(), 40);
}

TEST_F(MenuNavigatorTest, TheSettingsOpenOverTheViewAndChangeNothingOfIt) {
    StartUp();
    TapAndWait("Canvas/MainMenuPanel/Box/Play");
    TapAndWait("Canvas/TopBar/Box/Setting");
    EXPECT_TRUE(Showing("Canvas/SettingPanel"));
    EXPECT_TRUE(Showing("Canvas/GaragePanel"));
    EXPECT_EQ(TextAt(kTitle), "Garage");
    EXPECT_EQ(TopBar().panelOpen, PanelOpen::GaragePanel);
    // Being visible is not enough to be tapped: the garage still shows, but the tap must fail
    // until the settings are closed. The same tap succeeds at the end.
    EXPECT_FALSE(Tap("Canvas/GaragePanel/Box/Back")) << "the open settings cover the garage";
    TapAndWait("Canvas/SettingPanel/Box/Back");
    EXPECT_FALSE(Showing("Canvas/SettingPanel"));
    EXPECT_TRUE(Tap("Canvas/GaragePanel/Box/Back"));
}

TEST_F(MenuNavigatorTest, TheRatePromptOpensOnceAfterAReturnFromAMissionAndNeverAfterRating) {
    struct Case {
        int homeClick;
        int rateClick;
        bool prompt;
        int homeClickAfter;
    };
    // The prompt needs HomeClick at exactly 1 and RateClick at 0. Showing it sets HomeClick back
    // to 0, while the rows without a prompt leave their value untouched, so 2 stays 2.
    for (Case c : {Case{1, 0, true, 0}, Case{1, 1, false, 1}, Case{2, 0, false, 2}, Case{0, 0, false, 0}}) {
        Prefs::SetInt(keys::HomeClick, c.homeClick);
        Prefs::SetInt(keys::RateClick, c.rateClick);
        ASSERT_TRUE(engine().OpenScene("Splash"));
        Seconds(0.5, 1.0 / 60);
        EXPECT_EQ(Showing("Canvas/RatePanel"), c.prompt) << c.homeClick << " " << c.rateClick;
        EXPECT_EQ(Prefs::GetInt(keys::HomeClick), c.homeClickAfter) << c.homeClick << " " << c.rateClick;
        // The second load finds what the first one stored. In the first row HomeClick is now 0, so
        // the prompt must stay away.
        ASSERT_TRUE(engine().OpenScene("Splash"));
        Seconds(0.5, 1.0 / 60);
        EXPECT_EQ(Showing("Canvas/RatePanel"), false) << "loaded again: " << c.homeClick << " " << c.rateClick;
    }
}

TEST_F(MenuNavigatorTest, RateAndMoreGamesOpenTheStorePagesAndRatingEndsThePrompts) {
    StartUp();
    ASSERT_TRUE(Tap("Canvas/MainMenuPanel/Box/RateUs"));
    EXPECT_EQ(Prefs::GetInt(keys::RateClick), 1);
    ASSERT_TRUE(Tap("Canvas/MainMenuPanel/Box/MoreGames"));
    // The opener records addresses in the order of the taps, so this checks both the pages and
    // which button opened which.
    EXPECT_EQ(opener->opened(), (std::vector<std::string>{Settings::GetString("store.gamePage"),
                                                          Settings::GetString("store.developerPage")}));
    // HomeClick 1 would bring the prompt, so only the RateClick stored by the tap above can hold
    // it back.
    Prefs::SetInt(keys::HomeClick, 1);
    ASSERT_TRUE(engine().OpenScene("Splash"));
    Seconds(0.5, 1.0 / 60);
    EXPECT_FALSE(Showing("Canvas/RatePanel"));
}

TEST_F(MenuNavigatorTest, StorePagesWithAnotherSchemeAreRefusedAndNothingStarts) {
    StartUp();
    // The fourth entry begins with https and still must be refused, so looking at the start of the
    // address is not enough. The last one is empty and has to be refused with a warning as well.
    const char* addresses[] = {"file:///etc/passwd", "javascript:alert(1)", "sh -c 'rm -rf ~'",
                               "https://example.com/a; rm -rf ~", "$(reboot)", "intent://details#Intent;end", ""};
    for (const char* address : addresses) {
        // The two buttons take their addresses from different places, so the same one is planted
        // in both and each tap must log its own warning, two in all.
        GoogleMobileAdsDemoScript::applink = address;
        Settings::Set("store.developerPage", std::string(address));
        // Cleared in every pass, so the 1 found below was written by this pass's tap.
        Prefs::SetInt(keys::RateClick, 0);
        LogCapture log;
        ASSERT_TRUE(Tap("Canvas/MainMenuPanel/Box/RateUs"));
        ASSERT_TRUE(Tap("Canvas/MainMenuPanel/Box/MoreGames"));
        EXPECT_EQ(log.Count(LogLevel::Warning), 2) << address;
        for (auto& line : log.Lines())
            EXPECT_EQ(line.text.rfind("Refused to open", 0), 0u) << address << ": " << line.text;
        EXPECT_EQ(Prefs::GetInt(keys::RateClick), 1) << "written whether or not the page opened";
    }
    // Checked once after the loop, as the opener keeps its record through all passes.
    EXPECT_TRUE(opener->opened().empty());
}

TEST_F(MenuNavigatorTest, OnlyHandlersWithAClickSoundClickAndOnlyWhileSoundIsOn) {
    StartUp();
    struct Press {
        const char* button;
        bool clicks;
    };
    // A walk that presses every button of the top bar, main menu, coins panel and chain.
    const Press walk[] = {
        {"Canvas/MainMenuPanel/Box/RateUs", false},  {"Canvas/MainMenuPanel/Box/MoreGames", false},
        {"Canvas/TopBar/Box/Setting", true},         {"Canvas/SettingPanel/Box/Back", true},
        {"Canvas/TopBar/Box/Shop", true},            {"Canvas/ShopPanel/Box/Back", true},
        {"Canvas/MainMenuPanel/Box/Play", true},     {"Canvas/GaragePanel/Box/Right", true},
        {"Canvas/GaragePanel/Box/Left", true},       {"Canvas/GaragePanel/Box/Play", true},
        {"Canvas/ModePanel/Box/Day", true},          {"Canvas/MissionPanel/Box/Right", true},
        {"Canvas/MissionPanel/Box/Left", true},      {"Canvas/MissionPanel/Box/Back", true},
        {"Canvas/ModePanel/Box/Back", true},         {"Canvas/GaragePanel/Box/Back", true},
    };
    // A stored Sound of 0 means on and 1 means off, so the clicks are expected in the first pass
    // and silence in the second.
    for (int sound : {0, 1}) {
        Prefs::SetInt(keys::Sound, sound);
        for (const Press& step : walk) {
            // The count keeps growing through the walk, so each step compares with the value just
            // before its own tap.
            int before = ClickSounds();
            TapAndWait(step.button);
            EXPECT_EQ(ClickSounds() - before, step.clicks && sound == 0 ? 1 : 0) << step.button << ", Sound " << sound;
        }
    }
}

} // namespace
} // namespace th::test
