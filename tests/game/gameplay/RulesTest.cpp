// The gameplay rules that are tables of cases: rewards and a balance at the top, bike prefabs
// the mission cannot run on, the timer display, the pause, the camera button, the pedal squash,
// traffic removal and braking, the weather preset, the minimap.

#include "GameFixture.h"

#include "engine/core/Log.h"
#include "engine/core/SeededRandom.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/gameplay/AIContoller.h"
#include "game/gameplay/AITrigger.h"
#include "game/gameplay/ControlPanel.h"
#include "game/gameplay/DestroyGameObject.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelCompletePanel.h"
#include "game/gameplay/PausePanel.h"
#include "game/gameplay/ScaleView.h"
#include "game/gameplay/WeatherSet.h"
#include "game/shared/RateUs_Panel.h"
#include "game/state/PrefKeys.h"
#include "packages/minimap/MiniMap.h"
#include "packages/vehicle/PedalButton.h"
#include "packages/vehicle/VehicleCamera.h"
#include "packages/weather/WeatherPanel.h"

#include <functional>

namespace th::test {
namespace {

// Each reward is 100 coins per mission plus that sum divided by the time in whole seconds. Mission
// 1 in 45.7 s gives 100 + 100 / 45 = 102, and mission 40 in 250 s gives 4000 + 16.
TEST(Rewards, MissionAndTimeToCoins) {
    struct Case {
        int mission;
        float seconds;
        int coins;
    };
    // The two mission 10 cases pin the truncation of the time: 1.2 s counts as 1, so the bonus is
    // 1000 / 1, while 0.8 s counts as 0 and earns no bonus instead of dividing by zero.
    for (Case c : {Case{1, 45.7f, 102}, Case{10, 1.2f, 2000}, Case{10, 0.8f, 1000}, Case{40, 250, 4016},
                   Case{3, 0, 300}, Case{7, 700, 701}})
        EXPECT_EQ(LevelCompletePanel::Reward(c.mission, c.seconds), c.coins) << c.mission << " " << c.seconds;
}

// Rounding goes to the nearest millisecond first and down to whole seconds after that. 59.9996 s
// becomes 60000 ms and shows 01:00, while 59.99 s stays at 59990 ms and shows 00:59.
TEST(TimerDisplay, MinutesAndSecondsFromRoundedMilliseconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // The display has no hours, so 3600 s wraps round to 00:00.
    for (Case c : {Case{75.4f, "01:15"}, Case{5, "00:05"}, Case{59.9996f, "01:00"}, Case{59.99f, "00:59"},
                   Case{3599, "59:59"}, Case{3600, "00:00"}, Case{0, "00:00"}})
        EXPECT_EQ(ControlPanel::FormatTime(c.seconds), c.shown) << c.seconds;
}

class RulesTest : public GameTest {
protected:
    // A completed panel over a scene with a rate prompt, for the payout rules.
    void CompleteScene() {
        // The panel finds its buttons and its earning text by their paths in the scene, so the
        // names of the children must match the paths in the component's fields.
        WriteScene("S", R"({"objects": [
            {"name": "GameManager", "components": [{"type": "GameManager", "rateUs_Panel": "Rate",
                                                    "levelCompletePanel": "Complete"}]},
            {"name": "Rate", "components": [{"type": "RateUs_Panel"}]},
            {"name": "Complete", "components": [{"type": "LevelCompletePanel", "rewardBt": "Complete/Double",
                                                 "nextBt": "Complete/Next", "earning": "Complete/Earning"}],
             "children": [{"name": "Double", "components": [{"type": "Image"}, {"type": "Button"}]},
                          {"name": "Next", "components": [{"type": "Image"}, {"type": "Button"}]},
                          {"name": "Earning", "components": [{"type": "Text"}]}]}]})");
        EmptyLevel();
        LogCapture quiet; // no bike in this scene
        ASSERT_TRUE(engine().OpenScene("S"));
        Step();
    }
};

// Missions 3 and 39 divide by three and prompt; 1 and 40 do not. Mission 6 would prompt too, but a
// stored rate click of 1 holds it back.
TEST_F(RulesTest, TheRatePromptOpensOnEveryThirdMissionUntilRated) {
    struct Case {
        int mission;
        int rateClick;
        bool prompt;
    };
    for (Case c : {Case{3, 0, true}, Case{39, 0, true}, Case{1, 0, false}, Case{40, 0, false}, Case{6, 1, false}}) {
        // Both keys are written in each round, before the scene opens, so nothing from the
        // previous case decides the next one.
        Prefs::SetInt(keys::Mission, c.mission);
        Prefs::SetInt(keys::RateClick, c.rateClick);
        CompleteScene();
        Find<LevelCompletePanel>("Complete")->ShowPanel(20);
        EXPECT_EQ(Find<RateUs_Panel>("Rate")->isOpen, c.prompt) << c.mission;
    }
}

TEST_F(RulesTest, MissionFortyUnlocksNothingAndHidesNext) {
    Prefs::SetInt(keys::Mission, 40);
    CompleteScene();
    Find<LevelCompletePanel>("Complete")->ShowPanel(250);
    // The key itself must be absent: a stored zero would also fail here.
    EXPECT_FALSE(Prefs::HasKey(keys::MissionUnlock(41)));
    // The balance starts empty, so it equals the reward: 4000 + 4000 / 250 = 4016.
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 4016);
    EXPECT_FALSE(engine().activeScene().Find("Complete/Next")->activeSelf());
}

// The balance goes from 10 to 515 when the panel opens and to 1020 after the second payout. The
// panel's own sum covers the mission's earnings alone, 1010, without the 10 coins held before.
TEST_F(RulesTest, DoubleCoinsPaysTheRewardOnceMore) {
    Prefs::SetInt(keys::Mission, 5);
    Prefs::SetInt(keys::GameCoins, 10);
    CompleteScene();
    auto* panel = Find<LevelCompletePanel>("Complete");
    panel->ShowPanel(100); // 500 + 5 = 505
    // Called directly, in place of a rewarded video that has been watched to its end.
    panel->RewardSuccess();
    EXPECT_EQ(panel->money(), 1010);
    EXPECT_EQ(Find<Text>("Complete/Earning")->text, "$ 1010");
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 10 + 1010);
    // The button goes dead after the payout, so a further click cannot claim it again.
    EXPECT_FALSE(Find<Button>("Complete/Double")->interactable);
}

TEST_F(RulesTest, ABalanceAtTheTopStaysThereInsteadOfWrapping) {
    Prefs::SetInt(keys::Mission, 40);
    // This is 47 below the largest 32-bit signed value, 2147483647, so adding 4016 in plain int
    // arithmetic would overflow.
    Prefs::SetInt(keys::GameCoins, 2147483600);
    CompleteScene();
    auto* panel = Find<LevelCompletePanel>("Complete");
    panel->ShowPanel(250); // 4016 more than fits
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), INT32_MAX);
    // The second payout starts from a balance already at the limit, where even one more coin would
    // not fit.
    panel->RewardSuccess();
    EXPECT_EQ(Prefs::GetInt(keys::GameCoins), INT32_MAX);
    // Only the stored balance is capped; the panel still reports what was earned, 2 x 4016.
    EXPECT_EQ(panel->money(), 8032);
}

// A bike prefab the mission cannot run on stops the game as a broken scene does, naming the
// file, instead of crashing when the mission ends.
struct BrokenBike {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    // The JSON text written out as the first bike's prefab file.
    const char* prefab;
    // The end of the expected error line, after the file's path and a colon.
    const char* problem;
};

// The parameter interface is mixed in beside GameTest because that fixture already brings the test
// base class.
class BrokenBikeTest : public GameTest, public testing::WithParamInterface<BrokenBike> {};

TEST_P(BrokenBikeTest, IsAContentError) {
    // The folder has to exist first: an output stream creates a file but not the directories above
    // it.
    std::filesystem::create_directories(content / "resources/QuadBikes");
    // The stream is a temporary that closes at the end of the statement, so the prefab is complete
    // on disk before the scene opens.
    std::ofstream(content / "resources/QuadBikes/QuadBike_0.json") << GetParam().prefab;
    WriteScene("S", R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})");
    EmptyLevel();
    LogCapture log;
    // The result is not checked here; what counts is the quit request, the exit code and the log
    // line that follow.
    engine().OpenScene("S");
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(engine().exitCode(), 2);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "Cannot use " + content.string() +
                                          "/resources/QuadBikes/QuadBike_0.json: " + GetParam().problem));
    // An assertion, because the next line goes through this reference. The manager must still be
    // there after the content error.
    ASSERT_TRUE(GameManager::Manager);
    // Ends the mission although no usable bike was set up; the call has to return and still mark
    // the game as over.
    GameManager::Manager->GameOver(true, nullptr);
    EXPECT_TRUE(GameManager::Manager->isGameOver);
}

// Each prefab lacks one needed part. The trailer case gives the bike itself a body, so the check
// has to get past the bike and reach the trailer. The lambda names each test after its case
// instead of its index.
INSTANTIATE_TEST_SUITE_P(
    Rules, BrokenBikeTest,
    testing::Values(
        BrokenBike{"NoBody", R"({"name": "QuadBike_0", "components": [{"type": "VehicleController"}]})",
                   "the bike's VehicleController has no Rigidbody"},
        BrokenBike{
            "TrailerWithoutBody",
            R"({"name": "QuadBike_0", "components": [{"type": "Rigidbody"}, {"type": "VehicleController"}],
                                   "children": [{"name": "Trailer", "components": [{"type": "Trailer"}]}]})",
            "the bike's Trailer has no Rigidbody"},
        BrokenBike{"NoController", R"({"name": "QuadBike_0", "components": [{"type": "Rigidbody"}]})",
                   "the bike has no VehicleController"}),
    [](const testing::TestParamInfo<BrokenBike>& info) { return std::string(info.param.name); });

TEST_F(RulesTest, PauseCountsOnForSevenTenthsOfASecondThenFreezesUntilAButton) {
    WriteScene("S", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager", "pausePanel": "Pause", "controlPanel": "HUD"}]},
        {"name": "HUD", "components": [{"type": "ControlPanel"}]},
        {"name": "Pause", "components": [{"type": "PausePanel"}]}]})");
    EmptyLevel();
    // Both ways out of the pause get a scene opened afresh, so the second round starts with a new
    // timer and panel.
    for (const char* leave : {"ResumeClick", "BackClick"}) {
        {
            // The inner block limits the capture to the opening of the scene.
            LogCapture quiet;
            ASSERT_TRUE(engine().OpenScene("S"));
        }
        Step();
        auto* hud = Find<ControlPanel>("HUD");
        auto* pause = Find<PausePanel>("Pause");
        hud->PauseClick();
        float atPress = hud->timer;
        // 0.6 s after the press is short of the 0.7 s delay, so time still runs; the 0.2 s that
        // follow carry it past.
        Seconds(0.6, 0.05);
        EXPECT_EQ(Time::TimeScale(), 1);
        Seconds(0.2, 0.05);
        EXPECT_EQ(Time::TimeScale(), 0);
        float frozen = hud->timer;
        // The timer counted on through the delay. The tolerance is one 0.05 s frame plus a little
        // for float rounding, since the freeze can only fall on a frame.
        EXPECT_NEAR(frozen - atPress, 0.7f, 0.051f);
        Seconds(1, 0.05);
        // Exact equality: with the time scale at 0 not even a rounding step may be added.
        EXPECT_EQ(hud->timer, frozen);
        if (std::string(leave) == "ResumeClick") pause->ResumeClick();
        else pause->BackClick();
        EXPECT_EQ(Time::TimeScale(), 1);
        // Leaving straight after opening must not freeze the game later.
        hud->PauseClick();
        // Left after 0.2 s, with the freeze still pending. The full second that follows runs past
        // the moment it was due, so a freeze that was not cancelled would show up.
        Seconds(0.2, 0.05);
        pause->ResumeClick();
        Seconds(1, 0.05);
        EXPECT_EQ(Time::TimeScale(), 1) << leave;
    }
}

TEST_F(RulesTest, TheTimerKeepsGameTimeWhenFrameTimesVary) {
    WriteScene("S", R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager", "controlPanel": "HUD"}]},
        {"name": "HUD", "components": [{"type": "ControlPanel", "timerText": "HUD/Time"}],
         "children": [{"name": "Time", "components": [{"type": "Text"}]}]}]})");
    EmptyLevel();
    // A fixed seed gives the same frame lengths on every run, so a failure can be repeated.
    SeededRandom random(12);
    struct Case {
        const char* pattern;
        // Gives the length in seconds of the frame with this index.
        std::function<double(int)> frame;
    };
    for (const Case& c :
         {Case{"a long frame, then a short one", [](int i) { return i % 2 ? 1.0 / 120 : 1.0 / 30; }},
          Case{"a software window's spread", [&](int) { return random.Range(1 / 144.0f, 1 / 12.0f); }}}) {
        LogCapture quiet; // no mission content in this scene
        ASSERT_TRUE(engine().OpenScene("S"));
        Step();
        auto* hud = Find<ControlPanel>("HUD");
        // A reference to the live text, so each later check reads what is displayed at that
        // moment.
        const std::string& shown = Find<Text>("HUD/Time")->text;
        // The game time at which the timer stood at zero. Taking the timer off allows for whatever
        // it had counted by now, and every later comparison measures from here.
        double start = Time::GameTime() - hud->timer;
        // Keeps the length of the latest step, which is also the tolerance in the checks below.
        double frame = 0;
        bool paused = false;
        // Runs on game time, not on a number of frames, and 160 s takes the display over the
        // minute changes at 60 and 120 s.
        for (int i = 0; Time::GameTime() - start < 160; ++i) {
            // Paused from 80 s for 3 s of frames: the count and the display stand still.
            if (!paused && Time::GameTime() - start >= 80) {
                paused = true;
                Time::SetTimeScale(0);
                float frozen = hud->timer;
                // A copy, because the reference would follow any change and the comparison could
                // never fail.
                std::string frozenText = shown;
                // Counts real seconds on its own: game time stands still while paused, so a loop
                // waiting on it would not end. The step in the body sets the frame length before
                // it is added here.
                for (double real = 0; real < 3; real += frame)
                    Step(1, frame = c.frame(i));
                ASSERT_EQ(hud->timer, frozen) << c.pattern;
                ASSERT_EQ(shown, frozenText) << c.pattern;
                Time::SetTimeScale(1);
            }
            Step(1, frame = c.frame(i));
            double truth = Time::GameTime() - start;
            // The timer may not run ahead of game time. The 1e-4 covers float rounding, which near
            // 160 s is about 0.000015 per step.
            ASSERT_LE(hud->timer, truth + 1e-4) << c.pattern;
            ASSERT_GE(hud->timer, truth - frame - 1e-4) << c.pattern << ": behind by at most a frame";
            // The text may belong to this frame or the one before. Just past a minute, at 60.01 s
            // after a 1/30 s frame, both 01:00 and 00:59 are accepted.
            ASSERT_TRUE(shown == ControlPanel::FormatTime(float(truth)) ||
                        shown == ControlPanel::FormatTime(float(truth - frame)))
                << c.pattern << ": shows " << shown << " at " << truth << " s";
        }
        // A value no real result can have, so the check below fails if the event never arrives.
        float sent = -1;
        uint64_t token = GameManager::Completed.AddListener([&](float seconds) { sent = seconds; });
        GameManager::Manager->GameOver(true, nullptr);
        // The event belongs to the class and outlives this round, while the listener writes to a
        // local variable, so it has to be removed before that variable goes.
        GameManager::Completed.RemoveListener(token);
        EXPECT_NEAR(sent, Time::GameTime() - start, frame)
            << c.pattern << ": the result carries the game time";
    }
}

TEST_F(RulesTest, TheCameraButtonTogglesChaseAndTopDown) {
    WriteScene("S", R"({"objects": [{"name": "Camera", "components": [{"type": "VehicleCamera"}]},
        {"name": "HUD", "components": [{"type": "ControlPanel", "vehicleCamera": "Camera"}]}]})");
    ASSERT_TRUE(engine().OpenScene("S"));
    auto* camera = Find<vehicle::VehicleCamera>("Camera");
    auto* hud = Find<ControlPanel>("HUD");
    struct Case {
        int from, to;
    };
    // Only mode 0 leads to mode 5. From 5, and from the modes outside the pair such as 1 and 3,
    // the button returns to 0.
    for (Case c : {Case{0, 5}, Case{5, 0}, Case{1, 0}, Case{3, 0}}) {
        camera->SetCameraMode(c.from);
        hud->CameraClick();
        EXPECT_EQ(camera->cameraMode(), c.to) << c.from;
    }
}

TEST_F(RulesTest, APedalSquashesWhileHeldAndAnUntouchedOneKeepsItsScale) {
    WriteScene("S", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "UiRect"}], "children": [
        {"name": "Gas", "scale": [1, 1.3, 1], "components": [{"type": "UiRect", "sizeDelta": [200, 200]},
            {"type": "Image"}, {"type": "PedalButton"}, {"type": "ScaleView"}]},
        {"name": "Brake", "scale": [1, 1.3, 1], "components": [{"type": "UiRect", "anchoredPosition": [500, 0], "sizeDelta": [200, 200]},
            {"type": "Image"}, {"type": "PedalButton", "pedal": 1}, {"type": "ScaleView"}]}]}]})");
    ASSERT_TRUE(engine().OpenScene("S"));
    Step();
    // The gas pedal sits at the middle of the screen and the brake 500 units to the side, so this
    // press lands on the gas alone.
    Vector2 gas = {Screen::width() / 2.0f, Screen::height() / 2.0f};
    runtime->ui.PointerDown(gas);
    Seconds(1, 0.02);
    auto* view = Find<ScaleView>("Canvas/Gas");
    // One second is enough for the value to settle at its held level of 0.2.
    EXPECT_FLOAT_EQ(view->input, 0.2f);
    EXPECT_NEAR(Find<Transform>("Canvas/Gas")->localScale().y, 0.7f, 0.11f);
    // The brake carries the same component, so this shows that it leaves the authored scale alone
    // until its pedal is used.
    EXPECT_FLOAT_EQ(Find<Transform>("Canvas/Brake")->localScale().y, 1.3f) << "nobody pressed it";
    runtime->ui.PointerUp(gas);
    Seconds(1, 0.02);
    // After release the value climbs back towards 0.5; it must come within 0.01 of it and not
    // overshoot.
    EXPECT_GE(view->input, 0.49f);
    EXPECT_LE(view->input, 0.5f);
}

TEST_F(RulesTest, TrafficIsRemovedFarAndUnseenAndCountedOnce) {
    WriteScene("S", R"({"objects": [
        {"name": "Traffic", "components": [{"type": "AIContoller", "currentVehicles": 3}]},
        {"name": "Player"},
        {"name": "Camera", "components": [{"type": "Camera", "farClip": 1000}]},
        {"name": "Car", "components": [{"type": "Renderer"}, {"type": "DestroyGameObject", "myBody": "Car", "vehicle": true}]},
        {"name": "Walker", "components": [{"type": "Renderer"}, {"type": "DestroyGameObject", "myBody": "Walker"}]}]})");
    ASSERT_TRUE(engine().OpenScene("S"));
    auto* traffic = Find<AIContoller>("Traffic");
    GameObject* car = engine().activeScene().Find("Car");
    GameObject* walker = engine().activeScene().Find("Walker");
    car->transform().SetPosition({0, 0, -150});   // exactly at the distance, behind the camera
    walker->transform().SetPosition({0, 0, -151});
    Step(3);
    EXPECT_TRUE(car->IsAlive() && walker->IsAlive()) << "no player yet";
    traffic->player = &engine().activeScene().Find("Player")->transform();
    // These references turn false once their objects are destroyed, which the raw pointers cannot
    // show. The raw car pointer is used further down only while the car is still alive.
    Ref<GameObject> carRef(car), walkerRef(walker);
    Step(3);
    EXPECT_TRUE(carRef) << "exactly clearDistance away stays";
    // Distance alone does not remove it: 500 m is well past the limit but inside the camera's 1000
    // m far clip, so the car counts as seen.
    car->transform().SetPosition({0, 0, 500}); // farther, but in front of the camera
    Step(3);
    EXPECT_TRUE(carRef);
    // Now both conditions hold, far away and behind the camera.
    car->transform().SetPosition({0, 0, -500});
    Seconds(0.3, 0.05);
    EXPECT_FALSE(carRef);
    EXPECT_FALSE(walkerRef);
    // Both objects went, but only the car is marked as a vehicle, so the count drops from 3 to 2.
    EXPECT_EQ(traffic->currentVehicles, 2) << "only the vehicle is counted out, once";
}

TEST_F(RulesTest, WithoutARendererTrafficIsKeptAndThatIsSaidOnce) {
    // The car is 900 m from the player, far enough to be removed, but without a renderer there is
    // no telling whether it is seen.
    WriteScene("S", R"({"objects": [{"name": "Traffic", "components": [{"type": "AIContoller"}]}, {"name": "Player"},
        {"name": "Car", "position": [0, 0, 900], "components": [{"type": "DestroyGameObject", "vehicle": true}]}]})");
    ASSERT_TRUE(engine().OpenScene("S"));
    Find<AIContoller>("Traffic")->player = &engine().activeScene().Find("Player")->transform();
    LogCapture log;
    // Twenty frames, so a warning repeated on each check would push the count above one.
    Seconds(1, 0.05);
    EXPECT_NE(engine().activeScene().Find("Car"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

TEST_F(RulesTest, TheLineAidRunsOnlyInTheDebugDrawingMode) {
    WriteScene("S", R"({"objects": [{"name": "Path", "components": [{"type": "LineRenderer"}, {"type": "DrawLines"}],
        "children": [{"name": "a", "position": [1, 0, 0]}, {"name": "b", "position": [2, 0, 0]}]}]})");
    for (bool debug : {false, true}) {
        // Set before the scene opens, so the component finds the mode already chosen when it
        // starts.
        LineRenderer::debugDraw = debug;
        ASSERT_TRUE(engine().OpenScene("S"));
        Step();
        auto* line = Find<LineRenderer>("Path");
        // One point for each of the two children, or none when the mode is off.
        EXPECT_EQ(line->positions.size(), debug ? 2u : 0u);
        EXPECT_EQ(engine().activeScene().Find("Path/1") != nullptr, debug) << "children renamed to their index";
    }
    // The flag is static and outlives the scene, so it is put back for the tests that follow.
    LineRenderer::debugDraw = false;
}

TEST_F(RulesTest, VideoButtonsWithoutAServicesHubWarn) {
    Prefs::SetInt(keys::Mission, 2);
    CompleteScene();
    // Started after the scene is up, so the warning must come from the click and not from the
    // opening.
    LogCapture log;
    Find<LevelCompletePanel>("Complete")->DoubleCoinsClick();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "No services hub in this run; a rewarded video cannot be shown"));
}

TEST_F(RulesTest, TheBrakeTriggerHoldsWhileATaggedColliderIsInside) {
    // The trigger reaches 2 m from the origin each way, so all three bodies start inside it.
    // Gravity is off to keep them there; they differ in their tags.
    WriteScene("S", R"({"objects": [
        {"name": "Look", "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
                                        {"type": "AITrigger", "isDebug": true}]},
        {"name": "CarA", "tag": "Vehicle", "position": [0, 0, 0.5], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
        {"name": "CarB", "tag": "Human", "position": [0, 0, -0.5], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]},
        {"name": "Rock", "tag": "Untagged", "position": [1, 0, 0], "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]}]})");
    ASSERT_TRUE(engine().OpenScene("S"));
    LogCapture log;
    Step(3, 0.02);
    auto* look = Find<AITrigger>("Look");
    EXPECT_TRUE(look->aiBrake);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Untagged")) << "debug logs every tag inside";
    Find<Transform>("CarA")->SetPosition({0, 0, 50});
    engine().Step(0.02); // the exit clears it...
    EXPECT_FALSE(look->aiBrake);
    engine().Step(0.02); // ...and the one still inside sets it again at the next step
    EXPECT_TRUE(look->aiBrake);
    // Only the untagged rock is left inside now, so nothing sets the brake again after this exit.
    Find<Transform>("CarB")->SetPosition({0, 0, -50});
    Step(3, 0.02);
    EXPECT_FALSE(look->aiBrake) << "an untagged collider never brakes";
}

TEST_F(RulesTest, TheWeatherPresetSwitchesThroughTheWidgetsAfterHalfASecond) {
    // The weather component knows only the widgets, and each widget's event calls a handler on the
    // panel. The panel's state can therefore change only if the events really fire.
    WriteScene("S", R"({"objects": [{"name": "Panel", "components": [{"type": "WeatherPanel"}], "children": [
        {"name": "Rain", "components": [{"type": "Toggle", "onValueChanged": [{"target": "Panel", "handler": "RainToggleChange"}]}]},
        {"name": "Lightning", "components": [{"type": "Toggle", "onValueChanged": [{"target": "Panel", "handler": "LightningToggleChange"}]}]},
        {"name": "Preset", "components": [{"type": "Dropdown", "options": ["a", "b", "c", "d", "Storm"],
                                           "onValueChanged": [{"target": "Panel", "handler": "PresetChange"}]}]}]},
        {"name": "Weather", "components": [{"type": "WeatherSet", "rainToggle": "Panel/Rain",
                                            "lightningToggle": "Panel/Lightning", "dropdown": "Panel/Preset"}]}]})");
    ASSERT_TRUE(engine().OpenScene("S"));
    auto* panel = Find<weather::WeatherPanel>("Panel");
    // 0.4 s is before the half second and the further 0.2 s goes past it, which brackets the
    // delay.
    Seconds(0.4, 0.05);
    EXPECT_FALSE(panel->state().rain);
    Seconds(0.2, 0.05);
    EXPECT_TRUE(panel->state().rain);
    EXPECT_TRUE(panel->state().lightning);
    // Storm is the fifth option, index 4; the four before it are there to fill the places.
    EXPECT_EQ(Find<Dropdown>("Panel/Preset")->value(), 4);
    EXPECT_FLOAT_EQ(panel->state().rainIntensity, 1.0f);
}

TEST(MinimapConversion, MeasuresFromTheRectanglesCentre) {
    auto* conversionOwner = new Engine();
    auto* map = conversionOwner->CreateObject("Map")->AddComponent<minimap::MiniMap>();
    map->mapWidth = 200;
    map->mapHeight = 100;
    map->viewSize = 100;
    Vector3 centre = map->MapPosition({0, 0, 0});
    EXPECT_EQ(centre, Vector3(0, 0, 0));
    // The view is 100 m wide and centred on the map, so 50 m is a full half view, 1 after scaling.
    // That is multiplied by half of the rectangle, 100 across and 50 up, and world z becomes the
    // map's y.
    Vector3 corner = map->MapPosition({50, 0, 50}); // the view's far corner: (1, 1) normalised
    EXPECT_EQ(corner, Vector3(100, 50, 0));
    // Deleted last, because the map belongs to an object this engine created.
    delete conversionOwner;
}

} // namespace
} // namespace th::test
