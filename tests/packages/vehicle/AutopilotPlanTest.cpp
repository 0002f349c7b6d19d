// The autopilot's judgement on its own: slower into bends, down slopes and over logs than on a
// plain straight, and it stops short of traffic standing in its way and goes on once it leaves;
// it waits at a crossing for a car due there, braking gently enough to keep its cargo.

#include "VehicleFixture.h"

#include "engine/physics/CylinderCollider.h"
#include "packages/traffic/TrafficAgent.h"
#include "packages/vehicle/Autopilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace th::test {
namespace {

using vehicle::Autopilot;
using vehicle::Route;

class AutopilotPlan : public VehicleTest {
protected:
    Autopilot* Pilot(Route* route) {
        GameObject* go = engine->CreateObject("Pilot");
        auto* pilot = go->AddComponent<Autopilot>();
        pilot->route = route;
        return pilot;
    }
};

TEST_F(AutopilotPlan, SlowsForBendsAndDownhillButNotUphill) {
    Flat();
    Route* straight = MakeRoute(Line(200));
    Autopilot* pilot = Pilot(straight);
    EXPECT_FLOAT_EQ(pilot->PlannedKmh(20), pilot->cruiseKmh);

    struct Case {
        const char* what;
        std::vector<Vector3> points;
        bool slower;
    };
    const Case cases[] = {
        {"a sharp bend 8 m ahead", Line(200, 24, 60), true},
        {"the same bend 40 m ahead", Line(200, 56, 60), false},
        {"a gentle bend far ahead", Line(200, 160, 10), false},
        {"a 10 % downhill", Line(200, 1e9f, 0, -0.10f), true},
        {"a 10 % uphill", Line(200, 1e9f, 0, 0.10f), false},
    };
    for (const Case& c : cases) {
        pilot->route = MakeRoute(c.points);
        float now = pilot->PlannedKmh(20);
        if (c.slower)
            EXPECT_LT(now, pilot->cruiseKmh - 2) << c.what;
        else
            EXPECT_FLOAT_EQ(now, pilot->cruiseKmh) << c.what;
    }
    // In the sharp bend itself it keeps the sideways pull within its limit.
    pilot->route = MakeRoute(Line(200, 60, 60));
    float kmh = pilot->PlannedKmh(62);
    float curvature = pilot->route->Curvature(62);
    EXPECT_LE((kmh / 3.6f) * (kmh / 3.6f) * curvature, pilot->lateralAccel * 1.01f);
}

// It paces itself to the bike it drives: on a long straight a faster bike goes faster, and
// none goes past its own top speed.
TEST_F(AutopilotPlan, DrivesEachBikeUpToItsOwnTopSpeed) {
    float fastest[2] = {0, 0};
    float top[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        engine->OpenScene("Empty");
        Flat(1200);
        Route* route = MakeRoute(Line(520));
        vehicle::VehicleController* bike = Bike(i == 0 ? 0 : 3, {0, 0.05f, 0});
        LoadCargo(*bike->attachedTrailer());
        Settle();
        bike->gameObject().AddComponent<Autopilot>()->route = route;
        for (int step = 0; step < 60 * 50 && bike->transform().position().z < 500; ++step) {
            Frames(1);
            fastest[i] = std::max(fastest[i], bike->speedKmh());
        }
        top[i] = bike->topSpeedKmh;
        EXPECT_LE(fastest[i], top[i]) << "bike " << i * 3;
        EXPECT_EQ(bike->attachedTrailer()->CargoAboard(), 5) << "bike " << i * 3;
    }
    ASSERT_GT(top[1], top[0] + 10) << "the test needs bikes of clearly different top speeds";
    EXPECT_GT(fastest[0], top[0] * 0.75f) << "the first bike is driven near its top speed too";
    EXPECT_GT(fastest[1], fastest[0] + 10) << "the faster bike is driven faster";
}

TEST_F(AutopilotPlan, StopsShortOfTrafficAndGoesOnWhenItLeaves) {
    Flat();
    Route* route = MakeRoute(Line(160));
    vehicle::VehicleController* bike = Bike(0, {0, 0.05f, 0});
    Settle();
    GameObject* car = engine->CreateObject("Car");
    car->SetTag("Vehicle");
    car->transform().SetPosition({0, 0.8f, 45});
    car->AddComponent<BoxCollider>()->SetSize({4.2f, 1.5f, 1.8f});
    car->AddComponent<Rigidbody>()->SetIsKinematic(true); // traffic moves as kinematic bodies
    auto* pilot = bike->gameObject().AddComponent<Autopilot>();
    pilot->route = route;
    float fastest = 0;
    for (int i = 0; i < 30 * 50; ++i) {
        Frames(1);
        fastest = std::max(fastest, bike->speedKmh());
    }
    float gap = 45 - 0.9f - bike->transform().position().z;
    EXPECT_GT(fastest, 15) << "it got going before it saw the car";
    EXPECT_LT(std::fabs(bike->speedKmh()), 0.5f);
    EXPECT_GT(gap, 1.5f) << "it keeps its distance";
    EXPECT_LT(gap, 12) << "but it does not stop far off";

    engine->Destroy(car);
    Seconds(8);
    EXPECT_GT(bike->transform().position().z, 60) << "the way is clear: it drives on";
}

TEST_F(AutopilotPlan, CrossesALogSlowly) {
    Flat();
    Route* route = MakeRoute(Line(160));
    GameObject* log = engine->CreateObject("Log");
    log->transform().SetPosition({0, -0.12f, 60});
    auto* shape = log->AddComponent<CylinderCollider>();
    shape->SetRadius(0.22f);
    shape->SetHeight(4);
    shape->SetDirection(0);
    vehicle::VehicleController* bike = Bike(0, {0, 0.05f, 0});
    Settle();
    auto* pilot = bike->gameObject().AddComponent<Autopilot>();
    pilot->route = route;
    float overLog = 0, before = 0;
    for (int i = 0; i < 40 * 50 && bike->transform().position().z < 75; ++i) {
        Frames(1);
        float z = bike->transform().position().z;
        if (z > 35 && z < 50) before = std::max(before, bike->speedKmh());
        if (z > 58 && z < 62) overLog = std::max(overLog, bike->speedKmh());
    }
    EXPECT_GT(bike->transform().position().z, 75) << "it got over the log";
    EXPECT_GT(before, pilot->roughKmh + 8);
    EXPECT_LT(overLog, pilot->roughKmh * 1.2f);
}

TEST_F(AutopilotPlan, WaitsAtACrossingForACarDueThereAndKeepsItsCargo) {
    // The route runs north; a road crosses it 40 m on, from west to east. The car is timed to
    // reach the crossing when the bike would, and it never stops for anything (no brake hook
    // here): only the autopilot can keep them apart.
    Flat();
    Route* route = MakeRoute(Line(120));
    auto roads = std::make_shared<traffic::RoadNetwork>();
    roads->roads.emplace_back("Cross", std::vector<Vector3>{{-300, 0, 40}, {300, 0, 40}}, false, 6.0f);
    vehicle::VehicleController* bike = Bike(0, {0, 0.05f, 0});
    vehicle::Trailer& trailer = *bike->attachedTrailer();
    LoadCargo(trailer);
    Settle();
    GameObject* car = engine->CreateObject("Car");
    car->SetTag("Vehicle");
    auto* body = car->AddComponent<BoxCollider>();
    body->SetSize({1.8f, 1.5f, 4.2f});
    body->SetCenter({0, 0.9f, 0});
    car->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* agent = car->AddComponent<traffic::TrafficAgent>();
    // 11 m/s from 100 m west of the route (the lane runs 1.5 m south of the road's line).
    agent->Follow(roads, roads->roads.front(), 300 - 100, true, 1.5f);
    auto* pilot = bike->gameObject().AddComponent<Autopilot>();
    pilot->route = route;

    float closest = 1e9f, hardest = 0, slowest = 1e9f;
    std::vector<float> kmh; // each step
    for (int i = 0; i < 30 * 50 && bike->transform().position().z < 80; ++i) {
        Frames(1);
        Vector3 at = car->transform().position();
        for (Vector3 part : {bike->transform().position(), trailer.transform().position()})
            closest = std::min(closest, std::hypot(part.x - at.x, part.z - at.z));
        kmh.push_back(bike->speedKmh());
        // Braking over half a second: a step's speed is too jittery to judge by.
        if (kmh.size() > 25) hardest = std::max(hardest, (kmh[kmh.size() - 26] - kmh.back()) / 3.6f / 0.5f);
        if (bike->transform().position().z > 10 && at.x < 0) slowest = std::min(slowest, kmh.back());
    }
    EXPECT_LT(slowest, 6) << "km/h it came down to before the crossing while the car came";
    EXPECT_GT(closest, 3.0f) << "metres between the car and the bike or its trailer";
    EXPECT_LT(hardest, pilot->hardBrakeAccel * 1.5f) << "m/s^2 of braking";
    EXPECT_GT(bike->transform().position().z, 80) << "once it passed, the bike went on across";
    EXPECT_EQ(trailer.CargoAboard(), 5);
}

} // namespace
} // namespace th::test
