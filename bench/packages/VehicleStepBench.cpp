// Cost of one fixed step of a mission-like scene built from the real vehicle package: the
// QuadBike_2 prefab (bike, trailer on its hitch, ray-cast wheels, and the game's rider with its
// kinematic limbs and IK pass, which is why the game's components and animation are in) with
// five 12 kg Cargo boxes on the bed, driven round a wide circle at 30 km/h, on a 400 x 400 m
// heightfield with gentle hills, four static triggers, and sixteen 1200 kg box cars on circular
// paths, moved as kinematic bodies or driven as dynamic ones. Each iteration is one
// Engine::Step of exactly one fixed step (every FixedUpdate, the physics step, callbacks,
// Update, LateUpdate and the IK pass), timed on its own; the counters give the median and 99th
// percentile in microseconds and the cargo still aboard at the end.

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"
#include "game/GameComponents.h"
#include "packages/PackageComponents.h"
#include "packages/vehicle/Cargo.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/VehicleController.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace th;

constexpr float kDt = 0.02f;

float GroundHeight(float x, float z) {
    return 0.8f * std::sin(0.05f * x) * std::cos(0.04f * z);
}

// A car going round a circle about the origin: carried there (kinematic) or pushed there by
// setting its ground velocity (dynamic), turning to face its way.
class PathCar : public Behaviour {
public:
    float radius = 40;
    float speed = 8; // m/s, negative for clockwise
    float angle = 0; // radians round the circle
    bool kinematic = true;

    Rigidbody* body = nullptr;

    void FixedUpdate() override {
        angle += speed / radius * kDt;
        Vector3 at{radius * std::cos(angle), 0, radius * std::sin(angle)};
        at.y = GroundHeight(at.x, at.z) + 0.8f;
        Vector3 along = Vector3{-std::sin(angle), 0, std::cos(angle)} * (speed >= 0 ? 1.0f : -1.0f);
        Quaternion facing = Quaternion::AngleAxis(std::atan2(along.x, along.z) * kRadToDeg, Vector3::Up());
        if (kinematic) {
            body->MovePosition(at);
            body->MoveRotation(facing);
            return;
        }
        Vector3 to = at - transform().position();
        Vector3 v = along * std::fabs(speed) + Vector3{to.x, 0, to.z} * 2.0f;
        body->SetVelocity({v.x, body->velocity().y, v.z});
    }
};

// Holds 30 km/h with a light right-hand steer: the bike goes round a circle of about 40 m radius,
// inside the cars' lanes (120 to 156 m out) and through two of the triggers.
class CruiseDriver : public Behaviour {
public:
    vehicle::VehicleController* bike = nullptr;
    void FixedUpdate() override {
        float error = 30 - bike->speedKmh();
        bike->controls() = {Clamp(error * 0.08f, 0, 0.6f), error < -4 ? 0.3f : 0.0f, 0.07f, false};
    }
};

struct Scene {
    explicit Scene(bool kinematicCars) : engine(Options()) {
        engine.registry().Add<PathCar>("PathCar");
        RegisterPackageComponents(engine.registry());
        RegisterGameComponents(engine.registry());
        engine.AddSystem(&physics);
        engine.AddSystem(&animation);

        GameObject* ground = engine.CreateObject("Ground");
        const int samples = 101;
        const float cell = 4;
        ground->transform().SetPosition({-200, 0, -200});
        std::vector<float> h(samples * samples);
        for (int z = 0; z < samples; ++z)
            for (int x = 0; x < samples; ++x)
                h[size_t(z * samples + x)] = GroundHeight(x * cell - 200, z * cell - 200);
        auto* terrain = ground->AddComponent<TerrainCollider>();
        terrain->SetCellSize(cell);
        terrain->SetHeights(samples, samples, std::move(h));

        for (int i = 0; i < 4; ++i) {
            GameObject* trigger = engine.CreateObject("Trigger " + std::to_string(i));
            trigger->transform().SetPosition({float(i) * 30 - 10, 2, 10});
            auto* box = trigger->AddComponent<BoxCollider>();
            box->SetSize({10, 4, 6});
            box->SetIsTrigger(true);
        }

        GameObject* go = engine.Instantiate(engine.LoadResource("QuadBikes/QuadBike_2"));
        go->transform().SetPosition({0, GroundHeight(0, -30) + 0.3f, -30});
        bike = go->GetComponent<vehicle::VehicleController>();
        bike->humanInput = false;
        trailer = bike->attachedTrailer();
        const Vector3 slots[] = {
            {-0.2f, 0, 0.4f}, {0.2f, 0, 0.4f}, {-0.2f, 0, 0}, {0.2f, 0, 0}, {0, 0, -0.4f}};
        for (const Vector3& slot : slots) {
            GameObject* box = engine.CreateObject("Cargo", &trailer->transform());
            box->transform().SetLocalPosition(slot + Vector3{0, 0.652f, 0});
            box->transform().SetLocalRotation({});
            auto* collider = box->AddComponent<BoxCollider>();
            collider->SetSize({0.3f, 0.3f, 0.3f});
            box->AddComponent<Rigidbody>()->SetMass(12);
            box->AddComponent<vehicle::Cargo>();
        }
        engine.CreateObject("Driver")->AddComponent<CruiseDriver>()->bike = bike;

        for (int i = 0; i < 16; ++i) {
            GameObject* car = engine.CreateObject("Car " + std::to_string(i));
            auto* path = car->AddComponent<PathCar>();
            path->radius = 120 + float(i % 4) * 12;
            path->speed = (i % 2 ? -1.0f : 1.0f) * (7 + float(i % 3));
            path->angle = float(i) * 0.39f;
            path->kinematic = kinematicCars;
            Vector3 at{path->radius * std::cos(path->angle), 0, path->radius * std::sin(path->angle)};
            car->transform().SetPosition({at.x, GroundHeight(at.x, at.z) + 0.8f, at.z});
            car->AddComponent<BoxCollider>()->SetSize({1.8f, 1.5f, 4.2f});
            auto* body = car->AddComponent<Rigidbody>();
            body->SetMass(1200);
            body->SetIsKinematic(kinematicCars);
            path->body = body;
        }
        // Settled on its wheels with the cargo at rest before timing starts.
        for (int i = 0; i < 150; ++i)
            engine.Step(kDt);
    }

    static EngineOptions Options() {
        EngineOptions o;
        o.contentDir = TRAILHAUL_SOURCE_CONTENT;
        return o;
    }

    Engine engine;
    PhysicsSystem physics;
    AnimationSystem animation;
    vehicle::VehicleController* bike = nullptr;
    vehicle::Trailer* trailer = nullptr;
};

void BM_VehicleSceneStep(benchmark::State& state) {
    LogCapture quiet;
    Scene scene(state.range(0) != 0);
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        scene.engine.Step(kDt);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["cargo_aboard"] = scene.trailer->CargoAboard();
    state.counters["bike_kmh"] = scene.bike->speedKmh();
    state.SetLabel(state.range(0) ? "kinematic cars" : "dynamic cars");
}
BENCHMARK(BM_VehicleSceneStep)->Arg(1)->Arg(0)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
