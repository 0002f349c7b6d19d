// What traffic costs. BM_TrafficStep: a mission-like scene with the game's traffic controller and the shipped
// car and pedestrian templates (kinematic bodies, look-ahead triggers, removal when far), the traffic
// package's spawner and agents, on a 600 x 600 m heightfield, with a kinematic stand-in for the bike riding
// round the ring road at 12 m/s, so cars are left behind, removed and respawned as in play. Each iteration is
// one Engine::Step of one fixed step (0.02 s), timed on its own. Arg 1: full traffic (8 cars, 8 pedestrians,
// the controller's defaults); Arg 0: the same scene with the limits at 0, so the difference is what the
// traffic costs. Counters: median and 99th percentile in microseconds, and the cars and pedestrians alive.

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "game/GameComponents.h"
#include "game/gameplay/AIContoller.h"
#include "packages/PackageComponents.h"
#include "packages/traffic/TrafficSpawner.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace th;

constexpr float kDt = 0.02f;
constexpr float kRing = 250; // metres, the ring road's radius

std::string Ring(Vector3 centre, float radius, int points) {
    std::string out = "[";
    for (int i = 0; i < points; ++i) {
        float a = 2 * kPi * float(i) / float(points);
        out += i ? ", [" : "[";
        out += std::to_string(centre.x + radius * std::cos(a));
        out += ", 0, ";
        out += std::to_string(centre.z + radius * std::sin(a));
        out += "]";
    }
    return out + "]";
}

// A temporary copy of the shipped content with a road network round `centre`: a ring road,
// a cross road and two footpaths beside the ring.
std::filesystem::path MakeContent(Vector3 centre) {
    auto dir =
        std::filesystem::temp_directory_path() / ("trailhaul-traffic-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::copy(TRAILHAUL_SOURCE_CONTENT, dir, std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(dir / "resources/World");
    auto at = [&](float x, float z) {
        std::string point = "[";
        point += std::to_string(centre.x + x);
        point += ", 0, ";
        point += std::to_string(centre.z + z);
        return point + "]";
    };
    std::ofstream(dir / "resources/World/Roads.json")
        << R"({"roads": [{"name": "Ring", "points": )" << Ring(centre, kRing, 64)
        << R"(, "loop": true, "width": 7},
               {"name": "Cross", "points": [)"
        << at(-280, 0) << ", " << at(280, 0) << R"(], "loop": false, "width": 6}],
              "footpaths": [{"name": "Inner", "points": )"
        << Ring(centre, kRing - 8, 64) << R"(, "loop": true},
                            {"name": "Outer", "points": )"
        << Ring(centre, kRing + 8, 64) << R"(, "loop": true}]})";
    return dir;
}

EngineOptions OptionsFor(const std::filesystem::path& content) {
    EngineOptions o;
    o.contentDir = content.string();
    return o;
}

// Microseconds per iteration, sorted: the median and the 99th percentile.
void Report(benchmark::State& state, std::vector<double>& micros) {
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

template <class StepFn> std::vector<double> Time(benchmark::State& state, StepFn step) {
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        step();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    return micros;
}

struct Scene {
    explicit Scene(bool traffic) : content(MakeContent({})), engine(OptionsFor(content)) {
        RegisterPackageComponents(engine.registry());
        RegisterGameComponents(engine.registry());
        engine.AddSystem(&physics);

        GameObject* ground = engine.CreateObject("Ground");
        const int samples = 151;
        const float cell = 4;
        ground->transform().SetPosition({-300, 0, -300});
        auto* terrain = ground->AddComponent<TerrainCollider>();
        terrain->SetCellSize(cell);
        terrain->SetHeights(samples, samples, std::vector<float>(samples * samples, 0.0f));
        if (std::getenv("NO_GROUND")) ground->SetActive(false);

        bike = engine.CreateObject("Bike");
        bike->SetTag("Player");
        bike->AddComponent<BoxCollider>()->SetSize({0.9f, 1.2f, 1.7f});
        bikeBody = bike->AddComponent<Rigidbody>();
        bikeBody->SetIsKinematic(true);

        GameObject* controller = engine.CreateObject("Traffic");
        auto* ai = controller->AddComponent<AIContoller>();
        for (const char* t : {"Traffic/Car_0", "Traffic/Car_1", "Traffic/Car_2", "Traffic/Pickup_0"})
            ai->vehiclesTemplates.push_back(engine.LoadResource(t));
        for (const char* t : {"Traffic/Walker_0", "Traffic/Walker_1", "Traffic/Walker_2"})
            ai->humansTemplates.push_back(engine.LoadResource(t));
        if (!traffic) ai->maxVehicles = ai->maxHumans = 0;
        ai->player = &bike->transform();
        spawner = controller->AddComponent<traffic::TrafficSpawner>();
        // Filled up before timing starts.
        for (int i = 0; i < 300; ++i)
            Step();
    }
    ~Scene() {
        engine.UnloadAll();
        std::filesystem::remove_all(content);
    }
    void Step() {
        angle += 12 / kRing * kDt;
        bikeBody->MovePosition({kRing * std::cos(angle) + 3, 0.6f, kRing * std::sin(angle)});
        engine.Step(kDt);
    }

    std::filesystem::path content;
    Engine engine;
    PhysicsSystem physics;
    GameObject* bike = nullptr;
    Rigidbody* bikeBody = nullptr;
    traffic::TrafficSpawner* spawner = nullptr;
    float angle = 0;
};

void BM_TrafficStep(benchmark::State& state) {
    LogCapture quiet;
    Scene scene(state.range(0) != 0);
    std::vector<double> micros = Time(state, [&] { scene.Step(); });
    Report(state, micros);
    state.counters["cars"] = scene.spawner->aliveVehicles();
    state.counters["pedestrians"] = scene.spawner->aliveHumans();
    state.SetLabel(state.range(0) ? "full traffic" : "no traffic");
}
BENCHMARK(BM_TrafficStep)->Arg(1)->Arg(0)->Iterations(10000)->Unit(benchmark::kMicrosecond);


} // namespace
