#pragma once
// The shipped game driven as a player drives it: the real scenes from the start-up scene on,
// buttons pressed through the widget system at their place on the screen. The network is
// forced on, store pages go to a recording opener, the app services answer at once, the video
// SDK is quick, the clock is fixed and the player's data folder is the test's own.

#include "ShippedGameTest.h"

#include "engine/core/Log.h"
#include "engine/io/Settings.h"
#include "engine/net/Reachability.h"
#include "engine/net/UrlOpener.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Raycast.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/flow/FirebaseInit.h"
#include "packages/ads/RewardedVideoSdk.h"
#include "packages/appservices/DependencyCheck.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace th::test {

class PlayerTest : public ShippedGameTest {
public:
    PlayerTest() {
        setenv("XDG_DATA_HOME", (content / "userdata").c_str(), 1);
        Settings::Clear();
        Settings::Load(ShippedContent() + "/settings.json");
        Settings::Set("appServices.checkSeconds", 0.0);
        Settings::Set("ads.availableAfterSeconds", 0.5);
        Settings::Set("ads.videoSeconds", 1.0);
        ads::RewardedVideoSdk::Get().Reset();
        Reachability::Force(NetworkReach::Local);
        opener = std::make_shared<RecordingUrlOpener>();
        UrlOpener::SetBackend(opener);
        FirebaseInit::clock = [] { return LocalDateTime{2026, 12, 22, 12, 0, 0}; };
        Screen::SetSleepTimeout(Screen::kSystemSetting);
    }
    ~PlayerTest() override {
        runtime.reset();
        // A check still running would create the data folder inside `content` as it is removed.
        appservices::WaitForRunningChecks();
        ads::RewardedVideoSdk::Get().Reset();
        Reachability::Force(std::nullopt);
        UrlOpener::SetBackend(nullptr);
        Settings::Clear();
        FirebaseInit::clock = LocalDateTime::Now;
        Screen::SetSleepTimeout(Screen::kSystemSetting);
        unsetenv("XDG_DATA_HOME");
    }

    // Frames of 1/60 s until the scene is `name`, giving the app services' worker thread a
    // moment of real time each frame; at most `seconds` of game time.
    bool UntilSceneWithWorkers(const std::string& name, double seconds = 10) {
        for (int i = 0; i < int(seconds * 60) && engine().activeScene().name() != name; ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return engine().activeScene().name() == name;
    }
    // From the start-up scene into the menu.
    void StartUp() {
        ASSERT_TRUE(engine().OpenScene("Startup"));
        ASSERT_TRUE(UntilSceneWithWorkers("Splash")) << "still on " << engine().activeScene().name();
        Seconds(0.5, 1.0 / 60); // let the opening clips settle
    }

    // A player's tap on the middle of the button, which must be the widget the tap reaches.
    ::testing::AssertionResult Tap(Button* button) {
        if (!button) return ::testing::AssertionFailure() << "no such button";
        auto* rect = button->gameObject().GetComponent<UiRect>();
        if (!rect) return ::testing::AssertionFailure() << button->gameObject().name() << " has no UiRect";
        Vector2 at = rect->ScreenRect().center();
        Graphic* hit = RaycastUi(at);
        Button* reached = hit ? hit->gameObject().GetComponentInParent<Button>() : nullptr;
        if (reached != button)
            return ::testing::AssertionFailure()
                   << "a tap on " << button->gameObject().name() << " lands on "
                   << (hit ? hit->gameObject().name() : std::string("nothing"));
        if (!button->respondsToPointer())
            return ::testing::AssertionFailure() << button->gameObject().name() << " does not respond";
        runtime->ui.Click(at);
        return ::testing::AssertionSuccess();
    }
    ::testing::AssertionResult Tap(const std::string& path) {
        auto* button = Find<Button>(path);
        if (!button) return ::testing::AssertionFailure() << "no button at " << path;
        return Tap(button);
    }
    // Tap, then half a second for the panels' clips.
    void TapAndWait(const std::string& path) {
        ASSERT_TRUE(Tap(path));
        Seconds(0.5, 1.0 / 60);
    }

    std::string TextAt(const std::string& path) {
        auto* label = Find<Text>(path);
        return label ? label->text : "<no text at " + path + ">";
    }
    // Whether a panel is showing: its clips leave it taking clicks exactly while it is open.
    bool Showing(const std::string& path) {
        auto* group = Find<CanvasGroup>(path);
        return group && group->blocksRaycasts && group->alpha > 0.99f;
    }
    int ClickSounds() {
        int n = 0;
        for (auto& call : audio().calls())
            if (call.rfind("play ", 0) == 0 && call.find("Sounds/Click") != std::string::npos) ++n;
        return n;
    }

    std::shared_ptr<RecordingUrlOpener> opener;
};

} // namespace th::test
