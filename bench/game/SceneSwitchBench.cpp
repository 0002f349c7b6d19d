// Cost of switching to the shipped "Day" mission scene, headless: tearing the previous one down,
// reading, building and waking the new one, up to the end of its first frame.

#include "engine/Runtime.h"
#include "engine/core/Log.h"
#include "game/GameComponents.h"
#include "packages/PackageComponents.h"

#include <benchmark/benchmark.h>

#include <memory>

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


} // namespace
