// Cost of the shipped game's scenes, headless: switching to the "Day" mission scene (tearing the
// previous one down, reading, building and waking the new one, up to the end of its first
// frame), and one frame of that mission as it stands (bike, trailer and cargo on the mission's
// terrain, no input), timed one by one for the median and the 99th percentile.

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "game/GameComponents.h"
#include "packages/PackageComponents.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace th;

std::unique_ptr<Runtime> ShippedGame() {
    EngineOptions options;
    options.contentDir = TRAILHAUL_SOURCE_CONTENT;
    options.deterministicLoads = true;
    auto runtime = std::make_unique<Runtime>(options);
    RegisterPackageComponents(runtime->engine.registry());
    RegisterGameComponents(runtime->engine.registry());
    return runtime;
}

void BM_SceneSwitchToDay(benchmark::State& state) {
    LogCapture quiet;
    auto game = ShippedGame();
    for (auto _ : state) {
        if (!game->engine.OpenScene("Day")) state.SkipWithError("the Day scene does not load");
        game->engine.Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_SceneSwitchToDay)->Unit(benchmark::kMillisecond);

void BM_DayMissionFrame(benchmark::State& state) {
    LogCapture quiet;
    auto game = ShippedGame();
    if (!game->engine.OpenScene("Day")) state.SkipWithError("the Day scene does not load");
    // Past the mission's start-up (countdown, settling on the wheels).
    for (int i = 0; i < 300; ++i)
        game->engine.Step(1.0 / 60.0);
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        game->engine.Step(1.0 / 60.0);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}
BENCHMARK(BM_DayMissionFrame)->Iterations(5000)->Unit(benchmark::kMicrosecond);

} // namespace
