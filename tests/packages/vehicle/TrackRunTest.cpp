#include "VehicleFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace th::test {
namespace {

using vehicle::VehicleController;

// A lap of a small rolling oval (80 x 100 m, bends of 32 m radius and more): the bike starts on
// the start line, a driver in the test steers for one waypoint after the other at a steady
// 25 km/h, and the run ends in the finish trigger just past the start line.
class TrackRun : public VehicleTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrackRun, DrivesALapIntoTheFinishWithTheCargoAboard) {
    auto height = [](float x, float z) { return 0.6f * std::sin(x * 0.04f) * std::sin(z * 0.05f); };
    Terrain({-200, 0, -200}, 81, 5, [&](float x, float z) { return height(x - 200, z - 200); });
    std::vector<Vector3> waypoints;
    for (int i = 1; i <= 12; ++i) {
        float a = float(i) * 30 * kDegToRad;
        waypoints.push_back({40 - 40 * std::cos(a), 0, 50 * std::sin(a)});
    }
    waypoints.push_back({0, 0, 30}); // on through the finish
    TriggerLog* finish = TriggerBox("Finish", {0, 1, 12}, {10, 4, 3});
    VehicleController* bike = Bike(GetParam(), {0, height(0, 0) + 0.3f, 0});
    Settle();
    vehicle::Trailer& trailer = *bike->attachedTrailer();
    auto boxes = LoadCargo(trailer);
    Settle();
    auto onBed = [&](GameObject* box) {
        return trailer.transform().InverseTransformPoint(box->transform().position());
    };
    std::vector<Vector3> start;
    for (GameObject* box : boxes)
        start.push_back(onBed(box));
    float furthest = 0;

    size_t reached = 0;
    float seconds = 0, finishedAt = -1;
    for (int step = 0; step < 9000 && finishedAt < 0; ++step) {
        Transform& t = bike->transform();
        Vector3 to = waypoints[reached] - t.position();
        to.y = 0;
        if (to.Length() < 8 && reached + 1 < waypoints.size()) {
            ++reached;
            continue;
        }
        // Pure pursuit: the wheel angle whose arc passes through the waypoint, as a share of the
        // lock the bike allows at its speed.
        Vector3 local = t.InverseTransformDirection(to);
        float wheelbase = 1.24f;
        float wheels = std::atan2(2 * wheelbase * local.x / to.Length(), to.Length()) * kRadToDeg;
        float lock =
            bike->maxSteerAngle * Lerp(1, bike->highSpeedSteering, bike->speedKmh() / bike->topSpeedKmh);
        float error = 25 - bike->speedKmh();
        bike->controls() = {Clamp(error * 0.08f, 0, 0.6f), error < -4 ? Clamp01(-error * 0.05f) : 0.0f,
                            Clamp(wheels / lock, -1, 1), false};
        Frames(1);
        seconds += 0.02f;
        for (size_t i = 0; i < boxes.size(); ++i)
            furthest = std::max(furthest, Vector3::Distance(onBed(boxes[i]), start[i]));
        // The bike crosses the finish on its way out too: only the one after the lap counts.
        if (reached < 11)
            finish->entered.clear();
        else if (finish->Saw(bike->gameObject().name()))
            finishedAt = seconds;
    }
    int aboard = trailer.CargoAboard();
    std::printf("track run, bike %d: %s after %.1f s of game time, %d of 5 boxes aboard\n", GetParam(),
                finishedAt > 0 ? "finished" : "did not finish", finishedAt, aboard);
    RecordProperty("seconds", std::to_string(finishedAt));
    ASSERT_GT(finishedAt, 0) << "the lap ends in the finish";
    EXPECT_LT(finishedAt, 90);
    EXPECT_EQ(aboard, 5);
    EXPECT_LT(furthest, 0.05f) << "metres a box moved on the bed";
}

INSTANTIATE_TEST_SUITE_P(, TrackRun, ::testing::Values(0, 1, 2, 3));

} // namespace
} // namespace th::test
