/*
 * Checks when boxes stay on a bike's trailer and when they fall off: in moderate driving, under
 * full pedals, on slopes, in a hard turn and when loaded on the move. A test usually settles the
 * rig, loads five boxes, settles again and then drives, counting with CargoAboard(). That order
 * matters, because boxes loaded before the rig has come to rest would be shifted by its settling.
 * Places() and HitchOnBike() measure in the frame of the trailer or the bike, so the driving
 * itself drops out of the numbers.
 */
#include "VehicleFixture.h"

#include "engine/physics/ConfigurableJoint.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace th::test {
namespace {

using vehicle::Trailer;
using vehicle::VehicleController;

class CargoTest : public VehicleTest {
protected:
    // Where each box sits on the bed, in the trailer's frame.
    static std::vector<Vector3> Places(const Trailer& trailer, const std::vector<GameObject*>& boxes) {
        // Keeps the order of the boxes, so the same index in two snapshots means the same box.
        std::vector<Vector3> out;
        for (GameObject* box : boxes)
            out.push_back(trailer.transform().InverseTransformPoint(box->transform().position()));
        return out;
    }
    // The hitch point on the trailer, seen from the bike (it stays put while the hitch holds).
    static Vector3 HitchOnBike(VehicleController& bike) {
        // The anchor goes from the trailer's frame to the world and then into the bike's. The bike
        // must have a trailer attached.
        Trailer& trailer = *bike.attachedTrailer();
        return bike.transform().InverseTransformPoint(
            trailer.transform().TransformPoint(trailer.hitch()->anchor));
    }
};

class Towing : public CargoTest, public ::testing::WithParamInterface<int> {};

TEST_P(Towing, KeepsTheTrailerAndFiveBoxesForAMinuteOfModerateDriving) {
    Flat();
    VehicleController* bike = Bike(GetParam(), {0, 0.05f, -250});
    Settle();
    Trailer& trailer = *bike->attachedTrailer();
    auto boxes = LoadCargo(trailer);
    Settle();
    // Both references are taken after the second settling, so the boxes finding their rest on the
    // bed does not count as movement.
    std::vector<Vector3> start = Places(trailer, boxes);
    Vector3 hitch = HitchOnBike(*bike);

    float worstGap = 0, seconds = 0;
    Cruise(
        *bike, 30, 60, 0,
        [&] {
            // The callback runs once per 0.02 s step, so this adds up to game time. The sine has a
            // period of 10 s: steer peaks at 0.08 after 2.5 s and at -0.08 after 7.5 s.
            seconds += 0.02f;
            // Gentle bends: about 0.1 g either way, a lane change every few seconds.
            bike->controls().steer = 0.08f * std::sin(seconds * 2 * kPi / 10);
            // The worst value over the whole minute, since a hitch that stretches and springs back
            // would look fine at the end.
            worstGap = std::max(worstGap, Vector3::Distance(HitchOnBike(*bike), hitch));
        },
        0.6f);

    // 30 km/h for 60 s is 500 m from the start at -250; reaching 150 asks for 400 m of it.
    EXPECT_GT(bike->transform().position().z, 150) << "it drove the minute";
    EXPECT_EQ(trailer.CargoAboard(), 5);
    std::vector<Vector3> end = Places(trailer, boxes);
    for (size_t i = 0; i < boxes.size(); ++i)
        EXPECT_LT(Vector3::Distance(start[i], end[i]), 0.05f) << boxes[i]->name() << " moved on the bed";
    EXPECT_LT(worstGap, 0.05f) << "metres the hitch stretched";
    EXPECT_EQ(trailer.groundedWheels(), 2);
    EXPECT_GT(trailer.transform().up().y, 0.99f);
}

INSTANTIATE_TEST_SUITE_P(EveryBike, Towing, ::testing::Values(0, 1, 2, 3));

class FullPedals : public CargoTest, public ::testing::WithParamInterface<int> {};

// A keyboard has no half throttle: flooring it from rest and braking flat out from top speed must
// not throw the cargo out of the open back.
TEST_P(FullPedals, KeepTheCargoOnFlatGround) {
    // Larger ground than the default, with the start far back, to leave room for 20 s at full
    // throttle and the braking after it.
    Flat(1200);
    VehicleController* bike = Bike(GetParam(), {0, 0.05f, -500});
    Settle();
    LoadCargo(*bike->attachedTrailer());
    Settle();
    bike->controls() = {1, 0, 0, false};
    Seconds(20);
    EXPECT_GT(bike->speedKmh(), bike->topSpeedKmh * 0.95f);
    EXPECT_EQ(bike->attachedTrailer()->CargoAboard(), 5);
    bike->controls() = {0, 1, 0, false};
    // Brake only down to 1 km/h, as holding it at rest would start the bike in reverse.
    for (int i = 0; i < 500 && bike->speedKmh() > 1; ++i)
        Frames(1);
    bike->controls() = {};
    Seconds(1);
    EXPECT_LT(std::fabs(bike->speedKmh()), 0.5f);
    EXPECT_EQ(bike->attachedTrailer()->CargoAboard(), 5);
}

INSTANTIATE_TEST_SUITE_P(EveryBike, FullPedals, ::testing::Values(0, 1, 2, 3));

struct SlopeCase {
    const char* name;
    float degrees;
    bool across;  // the slope falls to the bike's side (else it rises ahead)
    bool driving; // drive along it at 30 km/h for 10 s (else stand on it for 5 s)
    bool spills;
};

class Slopes : public CargoTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(Slopes, SpillOnlyWhenSteep) {
    const SlopeCase& c = GetParam();
    // Metres of height per metre along the ground, about 0.18 for 10 degrees.
    float rise = std::tan(c.degrees * kDegToRad);
    bool across = c.across;
    Terrain({-100, 0, -100}, 41, 5, [rise, across](float x, float z) { return (across ? x : z) * rise; });
    Vector3 at{0, 0, -40};
    // The height function counts from the terrain's corner at -100, hence the + 100. For 15
    // degrees uphill that is 60 * 0.268 + 0.3, about 16.4; the 0.3 m keeps the wheels from
    // starting inside the ground.
    at.y = ((across ? at.x : at.z) + 100) * rise + 0.3f;
    VehicleController* bike = Bike(0, at);
    // Tilted to match the ground, so it drops onto all its wheels: a roll that lifts the +X side,
    // or a nose-up pitch.
    bike->transform().SetRotation(across ? Quaternion::Euler({0, 0, c.degrees})
                                         : Quaternion::Euler({-c.degrees, 0, 0}));
    Settle();
    LoadCargo(*bike->attachedTrailer());
    Settle();
    if (c.driving)
        Cruise(*bike, 30, 10);
    else
        Seconds(5);
    // One lost box is enough to count as a spill.
    if (c.spills)
        EXPECT_LT(bike->attachedTrailer()->CargoAboard(), 5);
    else
        EXPECT_EQ(bike->attachedTrailer()->CargoAboard(), 5);
    EXPECT_GT(bike->transform().up().y, 0.5f) << "the bike stays on its wheels";
}

// Driving across 25 degrees spills while standing across 30 holds, so the driving flag decides as
// much as the angle.
INSTANTIATE_TEST_SUITE_P(, Slopes,
                         ::testing::Values(SlopeCase{"DrivingAcross10Holds", 10, true, true, false},
                                           SlopeCase{"DrivingAcross25Spills", 25, true, true, true},
                                           SlopeCase{"StandingAcross30Holds", 30, true, false, false},
                                           SlopeCase{"StandingUphill15Holds", 15, false, false, false},
                                           SlopeCase{"StandingUphill30SpillsOutTheBack", 30, false, false,
                                                     true}),
                         [](const auto& info) { return std::string(info.param.name); });

class HardTurn : public CargoTest, public ::testing::WithParamInterface<int> {};

TEST_P(HardTurn, AtTopSpeedSpillsCargo) {
    Flat();
    VehicleController* bike = Bike(GetParam(), {0, 0.05f, -250});
    Settle();
    Cruise(*bike, bike->topSpeedKmh, 16);
    // Loaded at speed (the boxes take the trailer's motion), so the run-up cannot shift them.
    LoadCargo(*bike->attachedTrailer());
    Cruise(*bike, bike->topSpeedKmh, 2);
    // Assertions, so that boxes missing after the turn can only have been lost in the turn.
    ASSERT_GT(bike->speedKmh(), bike->topSpeedKmh * 0.9f);
    ASSERT_EQ(bike->attachedTrailer()->CargoAboard(), 5);
    bike->controls() = {1, 0, 1, false};
    Seconds(4);
    // At least two of the five must go.
    EXPECT_LE(bike->attachedTrailer()->CargoAboard(), 3);
}

INSTANTIATE_TEST_SUITE_P(EveryBike, HardTurn, ::testing::Values(0, 1, 2, 3));

// How the boxes get the trailer's speed: from their own Cargo component, from Trailer::Carry once
// that component is removed, or not at all.
enum class Placing { CargoBehaviour, TrailerCarry, Nothing };

class CargoOnAMovingTrailer : public CargoTest, public ::testing::WithParamInterface<Placing> {};

TEST_P(CargoOnAMovingTrailer, StaysWhenGivenTheTrailersMotion) {
    Flat();
    VehicleController* bike = Bike(1, {0, 0.05f, -250});
    Settle();
    Trailer& trailer = *bike->attachedTrailer();
    Cruise(*bike, 40, 10, 0, nullptr, 0.6f);
    ASSERT_GT(bike->speedKmh(), 35);

    // Carry takes a single object, so the boxes are gathered under one parent placed at the
    // trailer's origin.
    GameObject* load = engine->CreateObject("Load", &trailer.transform());
    load->transform().SetLocalPosition({});
    load->transform().SetLocalRotation({});
    for (GameObject* box : LoadCargo(trailer)) {
        box->transform().SetParent(&load->transform());
        // Without the component the boxes cannot pick up the motion by themselves, which leaves
        // Carry as the thing under test.
        if (GetParam() != Placing::CargoBehaviour)
            engine->Destroy(box->GetComponent<vehicle::Cargo>());
        else
            EXPECT_GT(box->GetComponent<Rigidbody>()->velocity().z, 30 / 3.6f);
    }
    // Wipes out whatever speed loading gave them, so the boxes stand still in the world while the
    // bed moves on at over 35 km/h.
    if (GetParam() == Placing::Nothing)
        for (Rigidbody* body : load->GetComponentsInChildren<Rigidbody>())
            body->SetVelocity(Vector3::Zero());
    if (GetParam() == Placing::TrailerCarry) trailer.Carry(*load);
    Cruise(*bike, 40, 3, 0, nullptr, 0.6f);
    if (GetParam() == Placing::Nothing)
        EXPECT_LT(trailer.CargoAboard(), 5) << "at rest on a moving bed they fly off";
    else
        EXPECT_EQ(trailer.CargoAboard(), 5);
}

INSTANTIATE_TEST_SUITE_P(, CargoOnAMovingTrailer,
                         ::testing::Values(Placing::CargoBehaviour, Placing::TrailerCarry, Placing::Nothing));

TEST_F(CargoTest, CargoOffTheBedSweepsItsFall) {
    Flat();
    VehicleController* bike = Bike(0, {0, 0.05f, 0});
    Settle();
    Trailer& trailer = *bike->attachedTrailer();
    auto boxes = LoadCargo(trailer, 1);
    auto* cargo = boxes[0]->GetComponent<vehicle::Cargo>();
    Rigidbody* body = boxes[0]->GetComponent<Rigidbody>();
    Seconds(0.5f);
    EXPECT_TRUE(cargo->onBed());
    EXPECT_FALSE(body->continuousCollision()) << "riding on the bed it does not pay for sweeps";
    // A kick sideways and up: the 2 m/s upwards lifts the box about 0.2 m under normal gravity
    // while 3 m/s carries it off the side.
    body->SetVelocity({3, 2, 0});
    Seconds(2);
    EXPECT_FALSE(cargo->onBed());
    EXPECT_TRUE(cargo->hasLeftBed());
    EXPECT_TRUE(body->continuousCollision());
    EXPECT_EQ(trailer.CargoAboard(), 0);
    // A box that had fallen through the ground would be below zero by now.
    EXPECT_GT(boxes[0]->transform().position().y, 0) << "it lies on the ground";
}

} // namespace
} // namespace th::test
