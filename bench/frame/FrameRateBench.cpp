// Whole frames per second of the shipped game in a hidden 1280x720 window: device events, game
// logic, physics, the world and the UI drawn and the buffer swapped, on the machine's OpenGL
// (Mesa's llvmpipe where there is no GPU), with no frame cap. Menu: the main menu as a player
// reads it, after the start-up scene (it stands still, so the renderer copies the last
// picture). Mission: mission 12 by day, the autopilot driving it along its route with the
// scene's traffic; it starts again when it ends. The arguments are the world's resolution
// scale in percent (the UI stays sharp), the multisampling (-1 the preset's, 0 none, 4 for
// 4x) and the quality preset (1 low, 2 medium, 3 high: RenderQuality's order).
//
// The "fps" counter is frames per wall-clock second; "cpu_ms" is the CPU time of the whole
// process per frame, the rasterizer's threads included: the work a frame costs, which other
// load on the machine changes much less than the frame rate. scripts/bench-fps runs this on
// all cores and on two (taskset), where the goals are 78 and 30 frames per second.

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

#include <sys/resource.h>

#include <algorithm>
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
    Game(float resolutionScale, int samples, RenderQuality quality) {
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
        render.msaaSamples = samples < 0 ? RenderSettings::kAutoSamples : samples;
        render.quality = quality;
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

// User and system time of every thread of the process, in milliseconds.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void Report(benchmark::State& state, double cpuMsBefore) {
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms"] =
        (ProcessCpuMs() - cpuMsBefore) / double(std::max<int64_t>(state.iterations(), 1));
}

void BM_MenuFrame(benchmark::State& state) {
    Game game(float(state.range(0)) / 100, int(state.range(1)), RenderQuality(state.range(2)));
    if (!game.ok) return state.SkipWithError(game.error.c_str());
    for (int i = 0; i < 30; ++i) game.Frame(); // the panels' opening clips
    double cpuMs = ProcessCpuMs();
    for (auto _ : state)
        game.Frame();
    Report(state, cpuMs);
}

void BM_MissionFrame(benchmark::State& state) {
    Game game(float(state.range(0)) / 100, int(state.range(1)), RenderQuality(state.range(2)));
    if (!game.ok || !game.StartMission()) return state.SkipWithError("the mission did not start");
    for (int i = 0; i < 60; ++i) game.Frame();
    double cpuMs = ProcessCpuMs();
    for (auto _ : state) {
        game.Frame();
        if (game.MissionOver()) {
            state.PauseTiming();
            if (!game.StartMission()) return state.SkipWithError("the mission did not start again");
            state.ResumeTiming();
        }
    }
    Report(state, cpuMs);
}

BENCHMARK(BM_MenuFrame)
    ->ArgNames({"scale", "msaa", "quality"})
    ->Args({100, -1, 1})
    ->Args({100, -1, 3})
    ->UseRealTime()
    ->MinTime(4)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MissionFrame)
    ->ArgNames({"scale", "msaa", "quality"})
    ->Args({100, -1, 1})
    ->Args({100, -1, 2})
    ->Args({100, -1, 3})
    ->Args({50, -1, 1})
    ->Args({100, 0, 3})
    ->UseRealTime()
    ->MinTime(4)
    ->Unit(benchmark::kMillisecond);

} // namespace
