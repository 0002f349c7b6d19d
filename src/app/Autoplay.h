#pragma once
// --autoplay: plays as a bot would. From the start-up scene it waits for the menu, presses the
// menu's own buttons into the chosen mission (mission, mode and bike from the command line, or
// the highest unlocked mission, Day and the current bike), lets the autopilot (or, chosen, the
// human-like driver, whose mistakes come from the run's seed) drive, and on the result prints
// one JSON line, with the hash of where the bodies ended (MissionHash.h), and asks the app to
// exit: 0 completed, 1 failed, 2 error or no result (see Finish).
// A locked mission or a bike the player does not own is an error: unlock them first.
// With a screenshot folder (and a renderer) it also saves what the player sees at each stage:
// menu, garage, mode, missions, the mission under way (day or night) and the result panel
// (completed or failed), as <folder>/<stage>.png.

#include "engine/core/Engine.h"

#include <chrono>
#include <optional>
#include <string>

namespace th {

struct AutoplayChoice {
    std::optional<int> mission;
    std::string mode;
    std::optional<int> bike;
    std::string screenshotDir; // empty: none
    bool human = false;        // the human-like driver (HumanDriver) instead of the autopilot
};

class GlRenderer;

class Autoplay final : public EngineSystem {
public:
    // renderer may be null (headless: no screenshots).
    Autoplay(AutoplayChoice choice, const GlRenderer* renderer);
    ~Autoplay() override;
    void Render() override; // after the frame's game logic: look at where we are and act
    // After the last frame. A run that ended without a result (out of --frames or --seconds,
    // the window closed, a content error) prints its line with "result":"none", seconds and
    // metres so far and nothing earned, and asks for exit code 2; a result that came but was
    // not printed yet is printed. Nothing when the line is out or the bot stopped on an error.
    void Finish();

private:
    enum class Stage { WaitMenu, Garage, Mode, Missions, WaitMission, Driving, Result, Done };
    bool Press(const std::string& path);
    bool Shooting() const { return renderer_ && !choice_.screenshotDir.empty(); }
    void Shoot(const std::string& stage) const;
    void Fail(const std::string& message);
    void Choose(); // mission and bike from the command line, or the highest unlocked and the current
    void Report(bool completed, float seconds);
    void Print(const std::string& mode, const char* result, float seconds, int earned,
               const std::string& lost) const;

    AutoplayChoice choice_;
    const GlRenderer* renderer_;
    bool shotMission_ = false;
    int mission_ = 1;
    int bike_ = 0;
    Stage stage_ = Stage::WaitMenu;
    double stageTime_ = 0;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    uint64_t completedToken_ = 0;
    uint64_t failedToken_ = 0;
    std::optional<std::pair<bool, float>> result_;
    float stood_ = 0; // game seconds the bike stood still under way
};

} // namespace th
