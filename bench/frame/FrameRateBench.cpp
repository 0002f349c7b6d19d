// Whole frames per second of the shipped game in a hidden 1280x720 window: device events, game
// logic, physics, the world and the UI drawn and the buffer swapped, on the machine's OpenGL
// (Mesa's llvmpipe where there is no GPU), with no frame cap. Menu: the main menu as a player
// reads it, after the start-up scene (it stands still, so the renderer copies the last
// picture). Mission: mission 12 by day, the autopilot driving it along its route with the
// scene's traffic; it starts again when it ends. The arguments are the world's resolution
// scale in percent (the UI stays sharp) and the multisampling (0 none, 4 for 4x).
//
// The "fps" counter is frames per wall-clock second. scripts/bench-fps runs this on all cores
// and on two (taskset), where the goals are 78 and 30 frames per second.

#include "engine/Runtime.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/net/Reachability.h"
#include "game/GameComponents.h"
#include "game/gameplay/GameManager.h"
#include "game/state/PrefKeys.h"
#include "packages/PackageComponents.h"
#include "packages/ads/RewardedVideoSdk.h"
#include "packages/vehicle/Autopilot.h"
#include "packages/vehicle/VehicleController.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace {

using namespace th;

constexpr int kMission = 12;
constexpr double kDt = 1.0 / 60.0;

// The game as main() sets it up, with a window that is not shown.
struct Game {
    Game(float resolutionScale, int samples) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Prefs::Use(Prefs::InMemory());
        Settings::Load(std::string(TRAILHAUL_SOURCE_CONTENT) + "/settings.json");
        Settings::Set("appServices.checkSeconds", 0.0);
        Reachability::Force(NetworkReach::Local);
        EngineOptions options;
        options.contentDir = TRAILHAUL_SOURCE_CONTENT;
        runtime = std::make_unique<Runtime>(options);
        RegisterPackageComponents(runtime->engine.registry());
        RegisterGameComponents(runtime->engine.registry());
        WindowSettings window;
        window.hidden = true;
        window.vsync = false;
        window.maxFps = 0;
        RenderSettings render;
        render.contentDir = TRAILHAUL_SOURCE_CONTENT;
        render.resolutionScale = resolutionScale;
        render.msaaSamples = samples;
        if (!runtime->OpenWindow(window, render, error)) return;
        ok = runtime->engine.OpenScene("Startup");
        // The start-up scene waits on the app services' worker thread.
        for (int i = 0; ok && i < 6000 && runtime->engine.activeScene().name() != "Splash"; ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        ok = ok && runtime->engine.activeScene().name() == "Splash";
        if (!ok && error.empty()) error = "the menu did not open";
    }
    ~Game() {
        runtime.reset();
        ads::RewardedVideoSdk::Get().Reset(); // one game after another in this process
        Reachability::Force(std::nullopt);
        Settings::Clear();
        Prefs::Use(nullptr);
    }

    void Frame() {
        runtime->window->PumpEvents(runtime->input, &runtime->engine);
        runtime->engine.Step(kDt);
        runtime->window->Present();
    }

    // Into the mission with the autopilot at the handlebars.
    bool StartMission() {
        Prefs::SetInt(keys::Mission, kMission);
        Prefs::SetString(keys::GameMode, "Day");
        if (!runtime->engine.OpenScene("Day")) return false;
        for (int i = 0; i < 120 && !(GameManager::Manager && GameManager::Manager->player); ++i)
            Frame();
        if (!GameManager::Manager || !GameManager::Manager->player) return false;
        GameManager::Manager->player->gameObject().AddComponent<vehicle::Autopilot>();
        return true;
    }
    bool MissionOver() const { return GameManager::Manager && GameManager::Manager->isGameOver; }

    std::unique_ptr<Runtime> runtime;
    std::string error;
    bool ok = false;
};

void Report(benchmark::State& state) {
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_MenuFrame(benchmark::State& state) {
    Game game(float(state.range(0)) / 100, int(state.range(1)));
    if (!game.ok) return state.SkipWithError(game.error.c_str());
    for (int i = 0; i < 30; ++i) game.Frame(); // the panels' opening clips
    for (auto _ : state)
        game.Frame();
    Report(state);
}

void BM_MissionFrame(benchmark::State& state) {
    Game game(float(state.range(0)) / 100, int(state.range(1)));
    if (!game.ok || !game.StartMission()) return state.SkipWithError("the mission did not start");
    for (int i = 0; i < 60; ++i) game.Frame();
    for (auto _ : state) {
        game.Frame();
        if (game.MissionOver()) {
            state.PauseTiming();
            if (!game.StartMission()) return state.SkipWithError("the mission did not start again");
            state.ResumeTiming();
        }
    }
    Report(state);
}

BENCHMARK(BM_MenuFrame)
    ->ArgNames({"scale", "msaa"})
    ->Args({100, 0})
    ->Args({100, 4})
    ->UseRealTime()
    ->MinTime(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissionFrame)
    ->ArgNames({"scale", "msaa"})
    ->Args({100, 0})
    ->Args({50, 0})
    ->Args({100, 4})
    ->UseRealTime()
    ->MinTime(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
