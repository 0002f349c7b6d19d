// Cost of one physics fixed step in a mission-like scene: a heightfield (65 x 65 samples, 2 m
// apart), a 320 kg box "bike" towing a 90 kg trailer (a walled bed) on a 6-DOF hitch with five
// 12 kg cargo boxes in the bed, and sixteen 1200 kg box cars on circular paths: moved as
// kinematic bodies, or driven as dynamic ones. The bike and trailer ride on ray-cast springs, as
// the vehicle package's will. Each iteration is one PhysicsSystem::FixedStep (0.02 s), timed on
// its own (the drivers' rays and forces run before it, untimed); the counters give the median
// and 99th percentile in microseconds and how many cargo boxes are still aboard at the end.

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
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

constexpr float kDt = 0.02f;
constexpr int kVehicleLayer = 1; // the bike, the trailer and the cargo: wheel rays skip it
constexpr uint32_t kGroundMask = ~(1u << kVehicleLayer);

float GroundHeight(float x, float z) {
    return 0.5f * std::sin(0.1f * x) * std::cos(0.08f * z);
}

// A spring and damper along a ray down from a point of the body.
struct Wheel {
    Vector3 local;   // where the ray starts, body-local
    float rest;      // m
    float stiffness; // N/m
    float damping;   // N s/m
};

void Suspend(Rigidbody& body, const std::vector<Wheel>& wheels) {
    Transform& t = body.transform();
    Vector3 up = t.up();
    for (const Wheel& w : wheels) {
        Vector3 origin = t.TransformPoint(w.local);
        RaycastHit hit;
        if (!Physics::Raycast(origin, -up, w.rest, hit, kGroundMask)) continue;
        float along = Vector3::Dot(body.GetPointVelocity(origin), up);
        float force = std::max(0.0f, w.stiffness * (w.rest - hit.distance) - w.damping * along);
        body.AddForceAtPosition(up * force, origin);
    }
}

// Steers a body round a circle about the origin: a commanded ground velocity that changes by at
// most 3 m/s^2, and a yaw rate that turns the body to face its way.
struct Driver {
    Rigidbody* body = nullptr;
    float radius = 20;
    float speed = 6; // m/s, negative for clockwise
    Vector3 command;

    void Drive(float rampedSpeed) {
        Transform& t = body->transform();
        Vector3 p = t.position();
        Vector3 flat{p.x, 0, p.z};
        float r = std::max(flat.Length(), 1.0f);
        Vector3 out = flat / r;
        Vector3 along = speed >= 0 ? Vector3{-out.z, 0, out.x} : Vector3{out.z, 0, -out.x};
        Vector3 want = along * rampedSpeed - out * (0.5f * (r - radius));
        Vector3 change = want - command;
        if (change.Length() > 3 * kDt) change = change.Normalized() * (3 * kDt);
        command += change;
        body->SetVelocity({command.x, body->velocity().y, command.z});
        Vector3 forward = t.forward();
        float yawError = std::atan2(Vector3::Cross(forward, along).y, Vector3::Dot(forward, along));
        Vector3 w = body->angularVelocity();
        body->SetAngularVelocity({w.x, Clamp(3 * yawError, -2, 2), w.z});
    }
};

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

        GameObject* bike = Box("Bike", {20, 0.8f, 0}, {1, 0.8f, 2}, 320, kVehicleLayer);
        bike_.body = bike->GetComponent<Rigidbody>();
        bike_.body->SetCanSleep(false);
        // Sags about 7 cm under its own weight, damped at half the critical rate.
        for (float x : {-0.45f, 0.45f})
            for (float z : {-0.8f, 0.8f})
                bikeWheels_.push_back({{x, -0.4f, z}, 0.35f, 11200, 950});

        trailer_ = Box("Trailer", {20, 0.75f, -2.6f}, {1.2f, 0.1f, 1.6f}, 0, kVehicleLayer);
        trailer_->GetComponent<BoxCollider>()->SetFriction(0.8f);
        for (float x : {-0.6f, 0.6f})
            Part(trailer_, {x, 0.12f, 0}, {0.05f, 0.14f, 1.6f});
        for (float z : {-0.8f, 0.8f})
            Part(trailer_, {0, 0.12f, z}, {1.2f, 0.14f, 0.05f});
        trailerBody_ = trailer_->AddComponent<Rigidbody>();
        trailerBody_->SetMass(90);
        // The axle 10 cm behind the bed's centre; the hitch carries the rest.
        for (float x : {-0.55f, 0.55f})
            trailerWheels_.push_back({{x, -0.05f, -0.1f}, 0.45f, 8000, 500});
        auto* hitch = trailer_->AddComponent<ConfigurableJoint>();
        hitch->connectedBody = bike_.body;
        hitch->anchor = {0, 0, 1.1f};
        hitch->angularLimitLow = {-35, -75, -30};
        hitch->angularLimitHigh = {35, 75, 30};
        // Five of the six places on the bed.
        for (int i = 0; i < 5; ++i) {
            Vector3 at{19.75f + 0.5f * float(i % 2), 0.95f, -3.1f + 0.5f * float(i / 2)};
            cargo_.push_back(Box("Cargo", at, {0.28f, 0.28f, 0.28f}, 12, kVehicleLayer));
        }

        for (int i = 0; i < 16; ++i) {
            Car car;
            car.radius = 30 + 2.0f * float(i);
            car.angle = 0.4f * float(i);
            car.speed = (i % 2 ? 10.0f : -10.0f) / car.radius;
            car.driver.body =
                Box("Car", CarPosition(car), {1.8f, 1.5f, 4.2f}, 1200, 0)->GetComponent<Rigidbody>();
            car.driver.body->transform().SetRotation(CarRotation(car));
            car.driver.body->SetIsKinematic(kinematicCars);
            car.driver.radius = car.radius;
            car.driver.speed = car.speed * car.radius;
            cars_.push_back(car);
        }
        for (int i = 0; i < triggers; ++i) {
            float a = 2 * kPi * float(i) / float(triggers);
            GameObject* t = Box("Checkpoint", {20 * std::cos(a), 1, 20 * std::sin(a)}, {6, 3, 0.5f}, 0, 0);
            t->GetComponent<BoxCollider>()->SetIsTrigger(true);
        }
        for (int i = 0; i < 200; ++i)
            Step();
    }

    // Drivers, then one fixed step; returns the step's seconds.
    double Step() {
        ++steps_;
        float ramp = std::min(1.0f, float(steps_) / 150);
        // 22 km/h round a 20 m circle: 0.19 g, which the cargo holds.
        Suspend(*bike_.body, bikeWheels_);
        Suspend(*trailerBody_, trailerWheels_);
        bike_.Drive(bike_.speed * ramp);
        // Tyres would keep the trailer from sliding sideways.
        Transform& t = trailer_->transform();
        Vector3 side = t.InverseTransformDirection(trailerBody_->velocity());
        trailerBody_->SetVelocity(t.TransformDirection({0.5f * side.x, side.y, side.z}));
        for (Car& car : cars_) {
            car.angle += car.speed * kDt;
            if (car.driver.body->isKinematic()) {
                car.driver.body->MovePosition(CarPosition(car));
                car.driver.body->MoveRotation(CarRotation(car));
            } else {
                car.driver.Drive(std::fabs(car.driver.speed) * ramp);
            }
        }
        auto start = std::chrono::steady_clock::now();
        physics_.FixedStep(kDt);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // Cargo boxes still in the bed: the scene should stay what it claims to be.
    int CargoAboard() const {
        int aboard = 0;
        for (GameObject* c : cargo_) {
            Vector3 local = trailer_->transform().InverseTransformPoint(c->transform().position());
            aboard += std::fabs(local.x) < 0.6f && std::fabs(local.z) < 0.8f && local.y < 0.4f;
        }
        return aboard;
    }
    float BikeSpeed() const { return bike_.body->velocity().Length(); }

private:
    struct Car {
        Driver driver;
        float radius, angle, speed; // m, rad, rad/s
    };

    GameObject* Box(const char* name, Vector3 at, Vector3 size, float mass, int layer) {
        GameObject* go = engine_.CreateObject(name);
        go->transform().SetPosition(at);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetLayer(layer);
        if (mass > 0) go->AddComponent<Rigidbody>()->SetMass(mass);
        return go;
    }
    void Part(GameObject* parent, Vector3 at, Vector3 size) {
        GameObject* go = engine_.CreateObject("Wall", &parent->transform());
        go->transform().SetLocalPosition(at);
        auto* c = go->AddComponent<BoxCollider>();
        c->SetSize(size);
        c->SetLayer(kVehicleLayer);
    }
    static Vector3 CarPosition(const Car& c) {
        float x = c.radius * std::cos(c.angle), z = c.radius * std::sin(c.angle);
        return {x, GroundHeight(x, z) + 0.78f, z};
    }
    static Quaternion CarRotation(const Car& c) {
        return Quaternion::Euler({0, -c.angle * kRadToDeg + (c.speed > 0 ? 0 : 180), 0});
    }

    Engine engine_;
    PhysicsSystem physics_;
    Driver bike_;
    std::vector<Wheel> bikeWheels_, trailerWheels_;
    GameObject* trailer_ = nullptr;
    Rigidbody* trailerBody_ = nullptr;
    std::vector<GameObject*> cargo_;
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
    state.counters["bike_mps"] = mission.BikeSpeed();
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
