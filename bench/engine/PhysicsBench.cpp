// Cost of one physics fixed step in a mission-like scene: a heightfield, a 320 kg box "bike"
// towing a 90 kg trailer (bed and rails) on a 6-DOF hitch with five 12 kg cargo boxes on it,
// and sixteen 1200 kg box cars on circular paths: moved as kinematic bodies, or driven as
// dynamic ones. Each iteration is one PhysicsSystem::FixedStep (0.02 s), timed on its own; the
// counters give the median and 99th percentile in microseconds.

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/TerrainCollider.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace {

using namespace th;

float GroundHeight(float x, float z) {
    return 0.5f * std::sin(0.1f * x) * std::cos(0.08f * z);
}

class Mission {
public:
    Mission(bool kinematicCars, int triggers) {
        engine_.AddSystem(&physics_);
        const int n = 65;
        const float cell = 2;
        std::vector<float> heights;
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                heights.push_back(GroundHeight(cell * float(x) - 64, cell * float(z) - 64));
        GameObject* ground = engine_.CreateObject("Terrain");
        ground->transform().SetPosition({-64, 0, -64});
        auto* terrain = ground->AddComponent<TerrainCollider>();
        terrain->SetCellSize(cell);
        terrain->SetHeights(n, n, heights);

        bike_ = Box("Bike", {20, 1.2f, 0}, {1, 0.8f, 2}, 320)->GetComponent<Rigidbody>();
        bike_->SetCanSleep(false);
        GameObject* trailer = Box("Trailer", {20, 1.0f, -2.6f}, {1.2f, 0.1f, 1.6f}, 90);
        trailer_ = &trailer->transform();
        for (float x : {-0.6f, 0.6f}) {
            GameObject* rail = engine_.CreateObject("Rail", &trailer->transform());
            rail->transform().SetLocalPosition({x, 0.1f, 0});
            auto* c = rail->AddComponent<BoxCollider>();
            c->SetSize({0.05f, 0.14f, 1.6f});
            c->SetFriction(0.8f);
        }
        trailer->GetComponent<BoxCollider>()->SetFriction(0.8f);
        auto* hitch = trailer->AddComponent<ConfigurableJoint>();
        hitch->connectedBody = bike_;
        hitch->anchor = {0, 0.1f, 1.1f};
        hitch->angularLimitLow = {-35, -75, -30};
        hitch->angularLimitHigh = {35, 75, 30};
        for (int i = 0; i < 5; ++i)
            Box("Cargo", {19.7f + 0.3f * float(i % 3), 1.3f, -3.1f + 0.5f * float(i)}, {0.28f, 0.28f, 0.28f},
                12);

        for (int i = 0; i < 16; ++i) {
            Car car;
            car.radius = 30 + 2.0f * float(i);
            car.angle = 0.4f * float(i);
            car.speed = (i % 2 ? 1 : -1) * 10 / car.radius;
            car.body = Box("Car", CarPosition(car), {1.8f, 1.5f, 4.2f}, 1200)->GetComponent<Rigidbody>();
            car.body->transform().SetRotation(CarRotation(car));
            car.body->SetIsKinematic(kinematicCars);
            cars_.push_back(car);
        }
        for (int i = 0; i < triggers; ++i) {
            float a = 2 * 3.14159265f * float(i) / float(triggers);
            GameObject* t = Box("Checkpoint", {20 * std::cos(a), 1, 20 * std::sin(a)}, {6, 3, 0.5f}, 0);
            t->GetComponent<BoxCollider>()->SetIsTrigger(true);
        }
        for (int i = 0; i < 200; ++i)
            Step();
    }

    // Cargo still on the trailer, for a check that the scene stayed what it claims to be.
    int CargoAboard() const {
        int n = 0;
        for (Rigidbody* c : cargo_) n += Vector3::Distance(c->transform().position(), trailer_->position()) < 1.2f;
        return n;
    }

    // Drivers, then one fixed step; returns the step's seconds.
    double Step() {
        ++steps_;
        // 22 km/h round a 20 m circle (0.19 g), reached gently.
        Drive(*bike_, 20, std::min(6.0f, 0.02f * float(steps_)));
        for (Car& car : cars_) {
            car.angle += car.speed * 0.02f;
            if (car.body->isKinematic()) {
                car.body->MovePosition(CarPosition(car));
                car.body->MoveRotation(CarRotation(car));
            } else {
                Drive(*car.body, car.radius, car.speed * car.radius);
            }
        }
        auto start = std::chrono::steady_clock::now();
        physics_.FixedStep(0.02f);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

private:
    struct Car {
        Rigidbody* body;
        float radius, angle, speed; // m, rad, rad/s
    };

    GameObject* Box(const char* name, Vector3 at, Vector3 size, float mass) {
        GameObject* go = engine_.CreateObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        if (mass > 0) go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    static Vector3 CarPosition(const Car& c) {
        float x = c.radius * std::cos(c.angle), z = c.radius * std::sin(c.angle);
        return {x, GroundHeight(x, z) + 0.78f, z};
    }
    static Quaternion CarRotation(const Car& c) {
        return Quaternion::Euler({0, -c.angle * kRadToDeg + (c.speed > 0 ? 0 : 180), 0});
    }
    // Steers along a circle round the origin with limited acceleration (3 m/s^2) and turns the
    // body to face its way; gravity and the ground keep the rest.
    static void Drive(Rigidbody& body, float radius, float speed) {
        Vector3 p = body.transform().position();
        Vector3 flat{p.x, 0, p.z};
        float r = std::max(flat.Length(), 1.0f);
        Vector3 out = flat / r;
        Vector3 along = speed >= 0 ? Vector3{-out.z, 0, out.x} : Vector3{out.z, 0, -out.x};
        Vector3 want = along * std::fabs(speed) - out * (0.5f * (r - radius));
        Vector3 v = body.velocity();
        Vector3 change = Vector3{want.x - v.x, 0, want.z - v.z};
        float limit = 3 * 0.02f;
        if (change.Length() > limit) change = change.Normalized() * limit;
        body.SetVelocity(v + change);
        Vector3 forward = body.transform().forward();
        float yawError = std::atan2(Vector3::Cross(forward, along).y, Vector3::Dot(forward, along));
        Vector3 w = body.angularVelocity();
        body.SetAngularVelocity({w.x, Clamp(3 * yawError, -2, 2), w.z});
    }

    Engine engine_;
    PhysicsSystem physics_;
    Rigidbody* bike_ = nullptr;
    Transform* trailer_ = nullptr;
    std::vector<Rigidbody*> cargo_;
    std::vector<Car> cars_;
    int steps_ = 0;
};

void Run(benchmark::State& state, bool kinematicCars, int triggers) {
    Mission mission(kinematicCars, triggers);
    std::vector<double> times;
    times.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        double seconds = mission.Step();
        state.SetIterationTime(seconds);
        times.push_back(seconds);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2] * 1e6;
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)] * 1e6;
    state.counters["cargo_aboard"] = mission.CargoAboard();
}

void BM_PhysicsStepKinematicCars(benchmark::State& state) {
    Run(state, true, 0);
}
void BM_PhysicsStepDynamicCars(benchmark::State& state) {
    Run(state, false, 0);
}
void BM_PhysicsStepKinematicCarsAnd18Triggers(benchmark::State& state) {
    Run(state, true, 18);
}

BENCHMARK(BM_PhysicsStepKinematicCars)
    ->UseManualTime()
    ->Iterations(10000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepDynamicCars)
    ->UseManualTime()
    ->Iterations(10000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepKinematicCarsAnd18Triggers)
    ->UseManualTime()
    ->Iterations(10000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

} // namespace
