/*
 * Runs the loading screens on tiny scenes written by the test, each target holding one marker
 * object, so that only the screen's own timing and choice of scene matter. A test stores its
 * preferences, opens the loading scene and steps frames until the active scene changes. Game time
 * comes from the steps, but the scene is read in the background, so waiting for a switch also
 * takes real time.
 */
#include "GameFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/state/PrefKeys.h"

#include <chrono>
#include <fstream>
#include <optional>
#include <set>
#include <thread>

namespace th::test {
namespace {

// Puts the component's name into a scene with one label, so "Loading_Home" becomes the type of the
// component on "Screen". The text lives in a static string that the next call overwrites, so use
// the returned pointer before calling again.
const char* LoadingScene(const char* component) {
    static std::string text;
    text = std::string(R"({"objects": [{"name": "Canvas", "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
        {"name": "Screen", "components": [{"type": ")") + component +
           R"(", "loadingText": "Canvas/Label"}]}]})";
    return text.c_str();
}

class LoadingTest : public GameTest {
protected:
    LoadingTest() {
        WriteScene("Day", R"({"objects": [{"name": "DayMarker"}]})");
        WriteScene("Night", R"({"objects": [{"name": "NightMarker"}]})");
        WriteScene("Splash", R"({"objects": [{"name": "MenuMarker"}]})");
    }
    // Runs frames until the scene switches (the background read needs real time) or 10 s pass.
    void UntilScene(const std::string& name) {
        // The limit is in real time, not game time. Nothing is returned on a timeout, so callers
        // check the active scene's name afterwards.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (engine().activeScene().name() != name && std::chrono::steady_clock::now() < deadline) {
            Step(1, 0.05);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

TEST_F(LoadingTest, TheLabelCyclesThroughOneToThreeDotsAndNeverShowsTheBareWord) {
    WriteScene("Loading", LoadingScene("Loading"));
    Prefs::SetString(keys::GameMode, "Day");
    ASSERT_TRUE(engine().OpenScene("Loading"));
    Text* label = Find<Text>("Canvas/Label");
    std::vector<std::string> seen;
    for (int frame = 0; frame < 50; ++frame) { // 2.5 s at 0.05 s: before the load starts
        Step(1, 0.05);
        // Records changes only, so it does not matter how many frames each text stays up.
        if (seen.empty() || seen.back() != label->text) seen.push_back(label->text);
    }
    std::vector<std::string> cycle = {"Loading.", "Loading..", "Loading..."};
    ASSERT_GE(seen.size(), 5u);
    // Entry 3 must be "Loading." again, as 3 % 3 is 0. A bare "Loading" anywhere, even as the
    // first text seen, fails the comparison.
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], cycle[i % 3]) << i;
}

TEST_F(LoadingTest, LoadsTheModeSceneAfterThreeSecondsEvenWhenEnteredFrozen) {
    WriteScene("Loading", LoadingScene("Loading"));
    Prefs::SetString(keys::GameMode, "Day");
    // Stands for arriving from a paused game. The screen has to set the scale back to 1 itself,
    // which is checked after one frame.
    Time::SetTimeScale(0);
    ASSERT_TRUE(engine().OpenScene("Loading"));
    Step(1, 0.05);
    EXPECT_EQ(Time::TimeScale(), 1);
    // With the first step this makes 2.95 s, just short of the three seconds, so the loading scene
    // must still be active.
    Seconds(2.9);
    EXPECT_EQ(engine().activeScene().name(), "Loading");
    UntilScene("Day");
    EXPECT_EQ(engine().activeScene().name(), "Day");
}

// "GameMode" names the scene to load: only the two gameplay scenes are taken from it, the way
// "Mission" and "CurrentBike" are brought into range.
TEST_F(LoadingTest, AnythingButDayOrNightInGameModeLoadsDayWithAWarning) {
    WriteScene("Loading", LoadingScene("Loading"));
    // Gives the "../settings" case a well-formed scene file under that name, so that ending in Day
    // shows the value was refused and not just that no file was found.
    std::ofstream(content / "settings.json") << R"({"objects": [{"name": "SettingsMarker"}]})";
    struct Case {
        std::optional<std::string> stored;
        const char* loads;
    };
    for (const Case& c : {Case{std::nullopt, "Day"}, Case{"day", "Day"}, Case{"../settings", "Day"},
                          Case{"Loading", "Day"}, Case{"Night", "Night"}, Case{"Day", "Day"}}) {
        // Removes the mode left by the previous case; without this the unset case would still find
        // a value.
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetString(keys::GameMode, *c.stored);
        LogCapture log;
        ASSERT_TRUE(engine().OpenScene("Loading"));
        UntilScene(c.loads);
        EXPECT_EQ(engine().activeScene().name(), c.loads) << c.stored.value_or("(unset)");
        // An empty optional equals neither string, so the unset case counts as invalid, and its
        // warning shows empty quotes. The match is exact: "day" is invalid too.
        const bool valid = c.stored == "Day" || c.stored == "Night";
        EXPECT_EQ(log.Contains(LogLevel::Warning, "\"GameMode\" holds \"" + c.stored.value_or("") +
                                                      "\", not Day or Night; playing Day"),
                  !valid)
            << c.stored.value_or("(unset)");
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
}

TEST_F(LoadingTest, TheFamilyLeadsWhereTheSceneGraphSays) {
    struct Case {
        const char* component;
        const char* next;
        int homeClickAfter;
    };
    for (Case c : {Case{"Loading_Home", "Splash", 1}, Case{"Loading_Start", "Splash", 0}}) {
        WriteScene("Entry", LoadingScene(c.component));
        // Starts at 1 so the two outcomes differ: Loading_Home leaves it at 1 and Loading_Start
        // sets it to 0 within the first frame.
        Prefs::SetInt(keys::HomeClick, 1);
        ASSERT_TRUE(engine().OpenScene("Entry"));
        Step();
        EXPECT_EQ(Prefs::GetInt(keys::HomeClick), c.homeClickAfter) << c.component;
        UntilScene(c.next);
        EXPECT_EQ(engine().activeScene().name(), c.next) << c.component;
    }
}

} // namespace
} // namespace th::test
