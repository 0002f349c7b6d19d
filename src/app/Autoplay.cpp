/*
 * Plays a run as a state machine that Render advances, handling one stage per call. The
 * GameManager listeners only store the outcome in result_, and a later Render in the Driving stage
 * picks it up. Each ending, whether a report, an error or Finish, sets the stage to Done and
 * passes an exit code to Quit. Done is also what keeps a second result line from being printed.
 */
#include "Autoplay.h"

#include "MissionHash.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/Button.h"
#include "game/gameplay/ControlPanel.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelCompletePanel.h"
#include "game/menu/UIManager.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/HumanDriver.h"
#include "packages/vehicle/Route.h"
#include "packages/vehicle/VehicleController.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace th {
namespace {
// Panels animate in for a fraction of a second; a player waits for them too.
constexpr double kSettle = 0.6;
// Measured on the control panel's mission timer, not on the wall clock.
constexpr double kMissionTimeout = 600;
// Start-up waits on the network and the app services, which answer in wall-clock time while
// headless frames run far faster than real time, so this limit is on the wall clock.
constexpr std::chrono::seconds kMenuTimeout{120};
// Game seconds into the mission for its screenshot, and real seconds for the result panel to
// open (it waits a moment after the finish, then animates in).
constexpr float kMissionShot = 4;
constexpr double kResultSettle = 2.5;
// A bike slower than this counts as standing, once the mission timer has passed kUnderWay s.
constexpr float kStandingKmh = 1;
constexpr float kUnderWay = 2;
} // namespace

// Both listeners capture this, so their tokens are kept for the destructor to remove them.
Autoplay::Autoplay(AutoplayChoice choice, const GlRenderer* renderer)
    : choice_(std::move(choice)), renderer_(renderer) {
    completedToken_ = GameManager::Completed.AddListener([this](float s) { result_ = {true, s}; });
    failedToken_ = GameManager::Failed.AddListener([this](float s) { result_ = {false, s}; });
}

Autoplay::~Autoplay() {
    GameManager::Completed.RemoveListener(completedToken_);
    GameManager::Failed.RemoveListener(failedToken_);
}

// A missing object, an object without a Button and a button that refuses the press all end the run
// through Fail. Callers may move to the next stage only on true: doing so after false would
// overwrite Done and the bot would carry on after asking to quit.
bool Autoplay::Press(const std::string& path) {
    GameObject* go = Engine::Current().activeScene().Find(path);
    Button* button = go ? go->GetComponent<Button>() : nullptr;
    if (!button || !button->Press()) {
        Fail("the button " + path + " cannot be pressed");
        return false;
    }
    return true;
}

void Autoplay::Shoot(const std::string& stage) const {
    // Shooting() also guards the pointer, since renderer_ is null in headless runs.
    if (Shooting()) renderer_->SaveScreenshot(choice_.screenshotDir + "/" + stage + ".png");
}

// Writes to the log and prints no JSON line; with the stage at Done, Finish stays silent as well.
void Autoplay::Fail(const std::string& message) {
    Log::Error("Autoplay: " + message);
    stage_ = Stage::Done;
    Engine::Current().Quit(2);
}

void Autoplay::Print(const std::string& mode, const char* result, float seconds, int earned,
                     const std::string& lost) const {
    float along = -1; // how far along the route the bike has come; -1 before the mission
    if (vehicle::Route* route = vehicle::Route::Current();
        route && GameManager::Manager && GameManager::Manager->player)
        along = route->Progress(GameManager::Manager->player->transform().position());
    // Mode and lost are quoted by QuoteJson, but result goes in raw between quotes, so callers
    // must pass a plain word. The metres field stays -1 when there is no route or no player.
    std::printf("{\"mission\":%d,\"mode\":%s,\"bike\":%d,\"result\":\"%s\",\"seconds\":%.1f,\"earned\":%d,"
                "\"balance\":%d,\"saved\":%s,\"frames\":%llu,\"metres\":%.0f,\"lost\":%s,\"stood\":%.1f,"
                "\"driver\":\"%s\",\"seed\":%u,\"hash\":\"%s\"}\n",
                mission_, QuoteJson(mode).c_str(), bike_, result, double(seconds), earned,
                Prefs::GetInt(keys::GameCoins), Prefs::Current().Unsaved() ? "false" : "true",
                static_cast<unsigned long long>(Time::FrameCount()), double(along), QuoteJson(lost).c_str(),
                double(stood_), choice_.human ? "human" : "careful", unsigned(Engine::Current().seed()),
                HashText(HashMission()).c_str());
    // Output to a pipe is block buffered, so the flush hands the line to a reading script at once.
    std::fflush(stdout);
}

void Autoplay::Report(bool completed, float seconds) {
    // A failed mission reports 0 earned, as does a completed one whose result panel is missing.
    int earned = completed && GameManager::Manager && GameManager::Manager->levelCompletePanel
                     ? GameManager::Manager->levelCompletePanel->money()
                     : 0;
    // Where it went wrong: the cargo item that fell (GameOver keeps it under the controller).
    std::string lost;
    if (!completed && GameManager::Manager && GameManager::Manager->transform().childCount() > 0)
        lost = GameManager::Manager->transform().GetChild(0)->gameObject().name();
    Print(Prefs::GetString(keys::GameMode), completed ? "completed" : "failed", seconds, earned, lost);
    stage_ = Stage::Done;
    Engine::Current().Quit(completed ? 0 : 1);
}

void Autoplay::Finish() {
    if (stage_ == Stage::Done) return;
    // Out of frames while the result panel settled for its screenshot: the result is known.
    if (result_) return Report(result_->first, result_->second);
    // Until the menu stage has called Choose, mission_ and bike_ hold only their defaults of 1 and
    // 0, so they are worked out here for the line. In later stages they are already set and must
    // stay as they were played.
    if (stage_ == Stage::WaitMenu) Choose();
    float timer = GameManager::Manager && GameManager::Manager->controlPanel
                      ? GameManager::Manager->controlPanel->timer
                      : 0;
    // An empty mode counts as Day, just as the Mode stage presses Day for anything but Night.
    Print(choice_.mode == "Night" ? "Night" : "Day", "none", timer, 0, "");
    stage_ = Stage::Done;
    Engine::Current().Quit(2);
}

void Autoplay::Choose() {
    int highest = 1;
    // Stops at the first locked mission: with 2, 3 and 5 unlocked but not 4, the answer is 3.
    // Mission 1 is assumed, and the bound is tested first so that no key beyond kMissionCount is
    // read.
    while (highest < keys::kMissionCount && Prefs::GetInt(keys::MissionUnlock(highest + 1)) == 1)
        ++highest;
    // Values from the command line are taken unchecked; Render tests that the mission is unlocked
    // and the bike owned before it presses Play.
    mission_ = choice_.mission.value_or(highest);
    bike_ = choice_.bike.value_or(Prefs::GetInt(keys::CurrentBike));
}

void Autoplay::Render() {
    Engine& engine = Engine::Current();
    const std::string scene = engine.activeScene().name();
    double now = Time::RealTime();
    auto settled = [&] { return now - stageTime_ >= kSettle; };
    // Restarts the settle clock along with the stage, so each new panel gets its own wait.
    auto next = [&](Stage s) {
        stage_ = s;
        stageTime_ = now;
    };
    switch (stage_) {
    case Stage::WaitMenu: {
        if (scene != "Splash" || !UIManager::manager) {
            if (std::chrono::steady_clock::now() - started_ > kMenuTimeout)
                Fail("the menu did not open within " + std::to_string(kMenuTimeout.count()) +
                     " s; without a network connection the start-up screen waits (see README)");
            return;
        }
        // Zero means the menu has not been seen yet; the wait starts when it first appears, not at
        // start-up.
        if (stageTime_ == 0) stageTime_ = now;
        if (!settled()) return;
        Choose();
        if (Prefs::GetInt(keys::MissionUnlock(mission_)) != 1)
            return Fail("mission " + std::to_string(mission_) + " is locked; unlock it with trailhaul-prefs first");
        if (Prefs::GetInt(keys::BikeOwned(bike_)) != 1)
            return Fail("bike " + std::to_string(bike_) + " is not owned; buy it with trailhaul-prefs first");
        Shoot("menu");
        if (Press("Canvas/MainMenuPanel/Box/Play")) next(Stage::Garage);
        return;
    }
    case Stage::Garage:
        if (!settled()) return;
        // The garage shows (and stores) one bike at a time: step right until it is the one.
        if (Prefs::GetInt(keys::CurrentBike) != bike_) {
            // Backdates the stage so the next look comes 0.2 s later instead of the full 0.6:
            // pressed at 10.0, stageTime_ becomes 9.6 and settled() holds again from 10.2. The
            // preference is then read afresh, so bikes are stepped through one at a time until it
            // matches.
            if (Press("Canvas/GaragePanel/Box/Right")) stageTime_ = now - kSettle + 0.2;
            return;
        }
        Shoot("garage");
        if (Press("Canvas/GaragePanel/Box/Play")) next(Stage::Mode);
        return;
    case Stage::Mode:
        if (!settled()) return;
        Shoot("mode");
        if (Press(choice_.mode == "Night" ? "Canvas/ModePanel/Box/Night" : "Canvas/ModePanel/Box/Day"))
            next(Stage::Missions);
        return;
    case Stage::Missions: {
        if (!settled()) return;
        GameObject* list = engine.activeScene().Find("Canvas/MissionPanel/Box/Scroll/Content");
        // Missions count from 1 and children from 0, so mission 7 is child 6.
        Transform* entry = list ? list->transform().GetChild(mission_ - 1) : nullptr;
        Button* button = entry ? entry->gameObject().GetComponent<Button>() : nullptr;
        Shoot("missions");
        if (!button || !button->Press()) return Fail("the entry of mission " + std::to_string(mission_) + " cannot be pressed");
        next(Stage::WaitMission);
        return;
    }
    case Stage::WaitMission:
        // The driver component is attached to the player's object, so the scene name alone is not
        // enough; the player must exist too.
        if ((scene != "Day" && scene != "Night") || !GameManager::Manager || !GameManager::Manager->player) {
            if (now - stageTime_ > 60) Fail("the mission did not load");
            return;
        }
        // Runs once per mission, because the stage moves on in the same call; a second pass would
        // add a second driver.
        if (choice_.human)
            GameManager::Manager->player->gameObject().AddComponent<vehicle::HumanDriver>()->seed =
                int(engine.seed());
        else
            GameManager::Manager->player->gameObject().AddComponent<vehicle::Autopilot>();
        next(Stage::Driving);
        return;
    case Stage::Driving: {
        // Without screenshots the result is reported at once. With them, the Result stage first
        // gives the panel time to open.
        if (result_) {
            if (!Shooting()) return Report(result_->first, result_->second);
            return next(Stage::Result);
        }
        // Reads 0 while the manager or panel is missing, which keeps the standing count, the
        // screenshot and the timeout below from triggering.
        float timer = GameManager::Manager && GameManager::Manager->controlPanel
                          ? GameManager::Manager->controlPanel->timer
                          : 0;
        // Time standing once under way: waits for traffic, or a bot stuck.
        if (const auto& bike = GameManager::Manager ? GameManager::Manager->player : nullptr;
            bike && timer > kUnderWay && std::fabs(bike->speedKmh()) < kStandingKmh)
            stood_ += Time::DeltaTime();
        // The flag limits this to one picture; a mission that ends before 4 s gets none.
        if (!shotMission_ && timer >= kMissionShot) {
            Shoot(scene == "Night" ? "night" : "day");
            shotMission_ = true;
        }
        if (timer > kMissionTimeout) Fail("no result after " + std::to_string(int(kMissionTimeout)) + " s of driving");
        return;
    }
    // Entered only from Driving once result_ is set, and nothing clears it, so it can be
    // dereferenced here.
    case Stage::Result:
        if (now - stageTime_ < kResultSettle) return;
        Shoot(result_->first ? "completed" : "failed");
        return Report(result_->first, result_->second);
    case Stage::Done: return;
    }
}

} // namespace th
