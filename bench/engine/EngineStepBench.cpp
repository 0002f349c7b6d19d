// Cost of one frame of the engine itself: an empty scene, and 1,000 objects that each have a
// behaviour with an Update and a routine waiting on game time.

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

namespace th {
namespace {

class Spinner : public Behaviour {
public:
    float angle = 0;
    int ticks = 0;
    void Start() override { StartRoutine(Tick()); }
    void Update() override { angle += 90.0f * 0.016f; }
    Routine Tick() {
        for (;;) {
            co_await WaitForSeconds{0.05f};
            ++ticks;
        }
    }
};

void BM_StepEmptyScene(benchmark::State& state) {
    Engine engine;
    for (auto _ : state) engine.Step(1.0 / 60.0);
}
BENCHMARK(BM_StepEmptyScene);

void BM_StepObjectsWithRoutines(benchmark::State& state) {
    Engine engine;
    for (int i = 0; i < state.range(0); ++i)
        engine.CreateObject("Spinner " + std::to_string(i))->AddComponent<Spinner>();
    engine.Step(1.0 / 60.0); // starts
    for (auto _ : state) engine.Step(1.0 / 60.0);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepObjectsWithRoutines)->Arg(1000);

} // namespace
} // namespace th
