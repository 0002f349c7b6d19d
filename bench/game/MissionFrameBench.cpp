// Cost of a headless frame of a real mission: the shipped "Day" or "Night" scene with its whole
// map, mission n's route, logs and ramps, the traffic on the map's roads, bike 0 with its trailer
// and cargo, driven by the autopilot. Each frame is one Engine::Step of 1/60 s (input, behaviours, the fixed steps the
// frame holds, routines, UI and the headless render pass), timed on its own over the first
// 60 s of the drive. Counters: median and 99th percentile in microseconds per frame, and the
// process's peak resident memory in MB (VmHWM) after the run, and the cars and pedestrians alive
// at the end of the drive.

#include "engine/Runtime.h"
#include "engine/io/Prefs.h"
#include "game/GameComponents.h"
#include "game/gameplay/AIContoller.h"
#include "game/gameplay/GameManager.h"
#include "game/state/PrefKeys.h"
#include "packages/PackageComponents.h"
#include "packages/vehicle/Autopilot.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace th;

double PeakResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

void MissionFrame(benchmark::State& state) {
    const int mission = int(state.range(0));
    const std::string mode = state.range(1) ? "Night" : "Day";
    Prefs::Use(Prefs::InMemory());
    EngineOptions options;
    options.contentDir = TRAILHAUL_SOURCE_CONTENT;
    options.deterministicLoads = true;
    auto runtime = std::make_unique<Runtime>(options);
    Engine& engine = runtime->engine;
    RegisterPackageComponents(engine.registry());
    RegisterGameComponents(engine.registry());
    Prefs::SetString(keys::GameMode, mode);
    Prefs::SetInt(keys::Mission, mission);
    Prefs::SetInt(keys::CurrentBike, 0);
    constexpr double kFrame = 1.0 / 60;
    if (!engine.OpenScene(mode)) {
        state.SkipWithError("the scene does not open");
        return;
    }
    for (int i = 0; i < 30; ++i) engine.Step(kFrame); // the cargo is aboard
    GameManager::Manager->player->gameObject().AddComponent<vehicle::Autopilot>();

    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int frame = 0; frame < 60 * 60 && !GameManager::Manager->isGameOver; ++frame) {
            auto start = std::chrono::steady_clock::now();
            engine.Step(kFrame);
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["frames"] = double(micros.size());
    state.counters["cars"] = AIContoller::manager->currentVehicles;
    state.counters["pedestrians"] = AIContoller::manager->currentHumans;
    runtime.reset();
    Prefs::Use(nullptr);
    state.counters["peak_MB"] = PeakResidentMb();
}

BENCHMARK(MissionFrame)->Args({1, 0})->Args({1, 1})->Args({40, 0})->Args({40, 1})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
