// The start-up screen on the shipped start-up scene: the connection check, the app services,
// the cross-promotion request and the way into the menu.

#include "PlayerTest.h"

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "game/shared/NoInternet_Panel.h"
#include "game/state/PrefKeys.h"

#include <cmath>

namespace th::test {
namespace {

// Follows the start-up screen mostly through its log lines, counted by exact text, along with the
// notice panel, the sleep setting and the active scene. Each test changes the forced network, the
// clock or a setting before it opens the scene, then steps frames. Once a connection is found the
// services are checked on a worker thread, so loops that wait for the menu also sleep a little
// real time each frame. The last test leaves the scene aside and checks the date parsing and day
// counting directly.
class StartupTest : public PlayerTest {
protected:
    // This and Notice() dereference what is found in the active scene, so call them only while the
    // start-up scene is open.
    FirebaseInit& StartScreen() { return *Find<FirebaseInit>("Screen"); }
    NoInternet_Panel& Notice() { return *Find<NoInternet_Panel>("Canvas/NoInternetPanel"); }
    static int Count(const LogCapture& log, const std::string& text) {
        int n = 0;
        for (auto& line : log.Lines()) n += line.text == text;
        return n;
    }
};

TEST_F(StartupTest, WithoutAConnectionTheNoticeOpensOnceAndTheTestRepeatsUntilOneIsFound) {
    // Replaces the connection that the fixture forces on, and has to come before the scene opens
    // so that the first check already fails.
    Reachability::Force(NetworkReach::None);
    LogCapture log;
    ASSERT_TRUE(engine().OpenScene("Startup"));
    Animation* clips = Find<Animation>("Canvas/NoInternetPanel");
    std::vector<double> checks;
    int openings = 0;
    bool wasOpening = false;
    for (int frame = 0; frame < 120; ++frame) { // 6 s at 0.05 s a frame
        // Only lines added during this step are looked at, so each check is stamped with the game
        // time of the frame that logged it.
        size_t before = log.Lines().size();
        Step(1, 0.05);
        auto lines = log.Lines();
        for (size_t i = before; i < lines.size(); ++i)
            if (lines[i].text == "Checking Internet Connection !") checks.push_back(engine().gameTime());
        bool opening = clips->IsPlaying("Open");
        // Counts the frames on which the clip begins, not those on which it plays: a clip running
        // for ten frames adds 1.
        openings += opening && !wasOpening;
        wasOpening = opening;
    }
    // The first check comes at 0.5 s and the others 1.5 s apart. The one after 5.0 would fall at
    // 6.5, past the 6 s run. The tolerance is one 0.05 s frame.
    std::vector<double> expected = {0.5, 2.0, 3.5, 5.0};
    ASSERT_EQ(checks.size(), expected.size());
    for (size_t i = 0; i < checks.size(); ++i) EXPECT_NEAR(checks[i], expected[i], 0.051) << i;
    EXPECT_EQ(openings, 1) << "the notice is not opened again while it shows";
    EXPECT_TRUE(Notice().isOpen);
    EXPECT_EQ(Count(log, "Internet is not Connected"), 4);
    EXPECT_EQ(Count(log, "Initialising the app services"), 0);
    EXPECT_EQ(engine().activeScene().name(), "Startup");

    Reachability::Force(NetworkReach::Mobile);
    // Up to 40 frames, or 2 s, take the clock from 6 s to 8 s at most, which covers the check due
    // at 6.5 s.
    for (int i = 0; i < 40 && Count(log, "Internet is Connected !") == 0; ++i) Step(1, 0.05);
    ASSERT_EQ(Count(log, "Internet is Connected !"), 1);
    EXPECT_NEAR(engine().gameTime(), 6.5, 0.051) << "found at the next test, 1.5 s after the last";
    EXPECT_FALSE(Notice().isOpen);
    ASSERT_TRUE(UntilSceneWithWorkers("Splash"));
    EXPECT_EQ(Count(log, "Internet is Connected !"), 1);
    EXPECT_EQ(Count(log, "Initialising the app services"), 1);
    EXPECT_EQ(openings, 1);
}

TEST_F(StartupTest, WithAConnectionTheNoticeNeverShowsAndTheMenuFollows) {
    LogCapture log;
    ASSERT_TRUE(engine().OpenScene("Startup"));
    bool everOpen = false;
    for (int i = 0; i < 600 && engine().activeScene().name() == "Startup"; ++i) {
        // Read before the step, because the step may switch to the menu and the panel would then
        // no longer be found.
        everOpen = everOpen || Notice().isOpen;
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(engine().activeScene().name(), "Splash");
    EXPECT_FALSE(everOpen);
    EXPECT_EQ(Count(log, "Initialising the app services"), 1);
    EXPECT_EQ(Count(log, "Local time: 12/22/2026 12:00:00"), 1);
    // The stored date keeps this value although the clock reads 2026. The two-day limit in the
    // fetch test is counted from it.
    EXPECT_EQ(Prefs::GetString(keys::DateTime), "08/09/2020 02:27:17");
}

TEST_F(StartupTest, FromTheFirstPassOfTheServicesLoopTheScreenStaysAwake) {
    ASSERT_TRUE(engine().OpenScene("Startup"));
    // Stops at 0.4 s, before the first connection check at 0.5 s. The next 0.2 s carry the clock
    // past it.
    Seconds(0.4, 0.05);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kSystemSetting);
    Seconds(0.2, 0.05);
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
}

TEST_F(StartupTest, TheFetchIsRequestedFromTwoWholeDaysAfterTheStoredDateOn) {
    struct Case {
        LocalDateTime now;
        bool fetch;
    };
    const Case cases[] = {
        {{2020, 8, 10, 1, 27, 17}, false},  // 1 day 23 h
        {{2020, 8, 11, 2, 27, 16}, false},  // a second short of two days
        {{2020, 8, 11, 2, 27, 17}, true},   // two days exactly
        {{2026, 12, 22, 12, 0, 0}, true},
        {{2020, 8, 9, 2, 27, 17}, false},   // the stored moment itself
        {{2019, 1, 1, 0, 0, 0}, false},     // a clock set before it
    };
    for (const Case& c : cases) {
        // The lambda holds its own copy of the time, so it does not refer to the loop's case.
        FirebaseInit::clock = [now = c.now] { return now; };
        LogCapture log;
        ASSERT_TRUE(engine().OpenScene("Startup"));
        ASSERT_TRUE(UntilSceneWithWorkers("Splash")) << c.now.ToString();
        EXPECT_EQ(Count(log, "Cross-promotion data requested"), c.fetch ? 1 : 0) << c.now.ToString();
    }
}

TEST_F(StartupTest, AFailedDependencyCheckIsLoggedAndTheMenuFollowsWithoutTheServices) {
    // Must be set before the scene opens. The fixture clears all settings when the test ends, so
    // the forced failure does not reach other tests.
    Settings::Set("appServices.forceStatus", std::string("UnavailablePermission"));
    LogCapture log;
    ASSERT_TRUE(engine().OpenScene("Startup"));
    FirebaseInit* screen = &StartScreen();
    bool initedOnTheWay = false;
    // Stepped by hand so that isInited can be read on every frame; the pointer is used only while
    // the start-up scene is still active.
    for (int i = 0; i < 600 && engine().activeScene().name() == "Startup"; ++i) {
        initedOnTheWay = initedOnTheWay || screen->isInited();
        Step();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    EXPECT_EQ(engine().activeScene().name(), "Splash");
    EXPECT_FALSE(initedOnTheWay);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Could not resolve all app services dependencies: UnavailablePermission"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(StartupTest, TheStoredDateParsesOnlyInItsExactForm) {
    auto parsed = LocalDateTime::ParseExact("08/09/2020 02:27:17");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->ToString(), "08/09/2020 02:27:17");
    EXPECT_EQ(parsed->month, 8);
    EXPECT_EQ(parsed->day, 9);
    // Covers missing leading zeros, a wrong separator, a month, day or hour out of range, 29
    // February in a common year, a trailing space, an empty text and a letter among the digits.
    for (const char* bad : {"8/9/2020 02:27:17", "08/09/2020 2:27:17", "08/09/2020T02:27:17", "13/01/2020 00:00:00",
                            "02/30/2020 00:00:00", "02/29/2021 00:00:00", "08/09/2020 24:00:00", "08/09/2020 02:27:17 ",
                            "", "0a/09/2020 02:27:17"})
        EXPECT_FALSE(LocalDateTime::ParseExact(bad)) << bad;
    EXPECT_TRUE(LocalDateTime::ParseExact("02/29/2020 23:59:59"));
    // From 9 August 02:27:17 back to 7 August 03:27:17 is 1 day 23 hours, which gives -1; rounding
    // down would give -2.
    EXPECT_EQ(WholeDaysBetween(*parsed, {2020, 8, 7, 3, 27, 17}), -1) << "toward zero";
}

} // namespace
} // namespace th::test
