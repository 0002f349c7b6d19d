/*
 * Checks how the bike drives: engine, pedals, steering, brake zones, triggers, and switching
 * bodies to kinematic and back. A test takes a bike at rest from SettledBike(), sets its controls
 * or lets Cruise() hold a speed, steps frames of 0.02 s and compares speed, position and wheel
 * contact with limits. Controls persist between steps, which several tests use to carry a held
 * throttle across a change of state.
 */
#include "VehicleFixture.h"

#include "engine/core/Log.h"
#include "packages/vehicle/BrakeZone.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace th::test {
namespace {

using vehicle::VehicleController;

class DrivingTest : public VehicleTest {
protected:
    // The ground comes first so that the bike has something to settle on.
    VehicleController* SettledBike(int n = 0, Vector3 at = {0, 0.05f, 0}, float yaw = 0) {
        Flat();
        VehicleController* bike = Bike(n, at, yaw);
        Settle();
        return bike;
    }
};

TEST_F(DrivingTest, AStoppedEngineGivesNoDriveAndStartsAgain) {
    VehicleController* bike = SettledBike();
    ASSERT_TRUE(bike->engineRunning());
    bike->ToggleEngine();
    EXPECT_FALSE(bike->engineRunning());
    Vector3 start = bike->transform().position();
    bike->controls().throttle = 1;
    Seconds(3);
    EXPECT_LT(std::fabs(bike->speedKmh()), 0.5f);
    EXPECT_LT(Vector3::Distance(bike->transform().position(), start), 0.05f);

    // The throttle is still held from before, so restarting the engine is all it takes to drive
    // off.
    bike->ToggleEngine();
    EXPECT_TRUE(bike->engineRunning());
    Seconds(3);
    EXPECT_GT(bike->speedKmh(), 15);
    EXPECT_GT(bike->transform().position().z - start.z, 5);
}

TEST_F(DrivingTest, StoppingTheEngineWhileDrivingLetsTheBikeCoastToRest) {
    VehicleController* bike = SettledBike();
    Cruise(*bike, 30, 6);
    bike->StopEngine();
    Seconds(1);
    float coasting = bike->speedKmh();
    // The upper and lower limits together tell coasting from both driving on and braking; the long
    // wait below then shows that it does come to rest.
    EXPECT_GT(coasting, 10) << "no drive is not a brake";
    EXPECT_LT(coasting, 30);
    Seconds(60);
    EXPECT_LT(std::fabs(bike->speedKmh()), 0.5f);
}

// What a mission's end does: the engine off, the bike's and the trailer's velocities zeroed,
// then the trailer switched to kinematic and straight back.
TEST_F(DrivingTest, AFrozenBikeAndAKinematicToggleOfItsTrailerSettleWithoutAJolt) {
    VehicleController* bike = SettledBike();
    auto cargo = LoadCargo(*bike->attachedTrailer());
    Settle();
    Cruise(*bike, 25, 8);
    ASSERT_GT(bike->speedKmh(), 20);

    bike->ToggleEngine();
    bike->rigidbody()->SetVelocity(Vector3::Zero());
    bike->rigidbody()->SetAngularVelocity(Vector3::Zero());
    Rigidbody* trailer = bike->attachedTrailer()->rigidbody();
    trailer->SetVelocity(Vector3::Zero());
    trailer->SetAngularVelocity(Vector3::Zero());
    // The boxes are stopped as well, since at 25 km/h they would slide along the stopped bed and
    // push the trailer.
    for (GameObject* box : cargo)
        box->GetComponent<Rigidbody>()->SetVelocity(Vector3::Zero());
    // No frame runs between the two calls, so this tests what the switch itself leaves behind, not
    // a spell of being kinematic.
    trailer->SetIsKinematic(true);
    trailer->SetIsKinematic(false);

    Vector3 bikeAt = bike->transform().position();
    Vector3 trailerAt = bike->attachedTrailer()->transform().position();
    float fastest = 0;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        // The peak over three seconds catches a short jolt that the final speeds would no longer
        // show.
        fastest = std::max({fastest, bike->rigidbody()->velocity().Length(), trailer->velocity().Length()});
    }
    EXPECT_LT(fastest, 0.3f) << "m/s: a jolt";
    EXPECT_LT(Vector3::Distance(bike->transform().position(), bikeAt), 0.1f);
    EXPECT_LT(Vector3::Distance(bike->attachedTrailer()->transform().position(), trailerAt), 0.1f);
    EXPECT_LT(bike->rigidbody()->velocity().Length(), 0.02f);
    EXPECT_LT(trailer->velocity().Length(), 0.02f);
    EXPECT_EQ(bike->attachedTrailer()->CargoAboard(), 5);
    EXPECT_EQ(bike->groundedWheels(), 4);
    EXPECT_EQ(bike->attachedTrailer()->groundedWheels(), 2);
}

TEST_F(DrivingTest, ABikeSwitchedToKinematicAndBackDrivesOn) {
    VehicleController* bike = SettledBike();
    bike->rigidbody()->SetIsKinematic(true);
    // Held through the kinematic second and beyond, so the bike should pull away as soon as it is
    // dynamic again.
    bike->controls().throttle = 1;
    Seconds(1);
    EXPECT_EQ(bike->groundedWheels(), 0) << "a kinematic body has no wheels working";
    bike->rigidbody()->SetIsKinematic(false);
    Seconds(3);
    EXPECT_GT(bike->speedKmh(), 15);
    EXPECT_EQ(bike->groundedWheels(), 4);
}

struct PedalCase {
    const char* name;
    float throttle, brake;
    bool slope; // parked facing up a 12 degree slope
    // Signed limits; reversing gives negative speeds.
    float lowKmh, highKmh;
};

class PedalRules : public DrivingTest, public ::testing::WithParamInterface<PedalCase> {};

// Speeds after 6 s from rest.
TEST_P(PedalRules, ThePedalsDriveBrakeReverseAndHold) {
    const PedalCase& c = GetParam();
    VehicleController* bike;
    if (c.slope) {
        float rise = std::tan(12 * kDegToRad);
        Terrain({-100, 0, -100}, 41, 5, [rise](float, float z) { return z * rise; });
        // At z = 0 the bike is 100 m from the terrain's edge, where the height starts at zero: 100
        // * 0.213 + 0.1, about 21.4.
        bike = Bike(0, {0, 100 * rise + 0.1f, 0});
        Settle();
    } else {
        bike = SettledBike();
    }
    Vector3 start = bike->transform().position();
    bike->controls() = {c.throttle, c.brake, 0, false};
    Seconds(6);
    EXPECT_GE(bike->speedKmh(), c.lowKmh);
    EXPECT_LE(bike->speedKmh(), c.highKmh);
    // Far stricter than the speed limit: creeping at 0.5 km/h for 6 s would cover about 0.8 m.
    if (c.slope) {
        EXPECT_LT(Vector3::Distance(bike->transform().position(), start), 0.05f);
    }
}

// The ranges for full and half throttle do not overlap, so a throttle that works as a mere switch
// fails one of them.
INSTANTIATE_TEST_SUITE_P(, PedalRules,
                         ::testing::Values(PedalCase{"Throttle", 1, 0, false, 44, 50},
                                           PedalCase{"BrakeFromRestReverses", 0, 1, false, -15.5f, -8},
                                           PedalCase{"NoPedalHoldsOnASlope", 0, 0, true, -0.5f, 0.5f},
                                           PedalCase{"HalfThrottleIsSlower", 0.5f, 0, false, 20, 38}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrivingTest, TheBrakeStopsAMovingBikeWithoutReversing) {
    VehicleController* bike = SettledBike();
    Cruise(*bike, 40, 8);
    bike->controls() = {0, 1, 0, false};
    // Negative means not stopped yet and also keeps the loop going. The loop gives up after 250
    // steps, or 5 s, and the assertion then fails on the -1.
    float stoppedAfter = -1;
    for (int i = 0; i < 250 && stoppedAfter < 0; ++i) {
        Frames(1);
        if (bike->speedKmh() < 1) stoppedAfter = i * 0.02f;
    }
    ASSERT_GT(stoppedAfter, 0);
    EXPECT_LT(stoppedAfter, 3.0f) << "40 km/h to rest";
    // Released once it has stopped, because a brake that is still held would become reverse.
    bike->controls() = {};
    Seconds(2);
    EXPECT_LT(std::fabs(bike->speedKmh()), 0.5f);
}

TEST_F(DrivingTest, TheHandbrakeStopsTheBike) {
    VehicleController* bike = SettledBike();
    Cruise(*bike, 30, 6);
    bike->controls() = {0, 0, 0, true};
    Seconds(4);
    EXPECT_LT(std::fabs(bike->speedKmh()), 1);
}

TEST_F(DrivingTest, SteeringTurnsTheBikeAndItsHandlebars) {
    VehicleController* bike = SettledBike();
    Transform* bars = bike->transform().Find("Handlebars");
    ASSERT_NE(bars, nullptr);
    // Taken before any steering, as the bars' turn is measured from here.
    Quaternion rest = bars->localRotation();
    Cruise(*bike, 15, 2);
    Cruise(*bike, 15, 1.5f, 1);
    // The steering limit shrinks with speed: the full maxSteerAngle at rest, down to
    // highSpeedSteering times that at top speed. Were that factor 0.4, half of top speed would
    // allow 0.7 of the full angle.
    float lock = bike->maxSteerAngle * Lerp(1, bike->highSpeedSteering, bike->speedKmh() / bike->topSpeedKmh);
    EXPECT_NEAR(bike->steerAngle(), lock, 1);
    Vector3 barsRight = bars->localRotation() * Vector3::Forward();
    // For level bars, 0.3 sideways is a turn of about 17 degrees.
    EXPECT_GT(barsRight.x, 0.3f) << "the handlebars point right";
    EXPECT_NEAR(Quaternion::Angle(rest, bars->localRotation()), bike->steerAngle(), 0.5f);
    Vector3 heading = bike->transform().forward();
    EXPECT_GT(heading.x, 0.3f) << "the bike turned right";

    Cruise(*bike, 15, 3, -1);
    EXPECT_LT(bike->steerAngle(), 0);
    EXPECT_LT((bars->localRotation() * Vector3::Forward()).x, -0.3f);
}

TEST_F(DrivingTest, SteeringFollowsTheStickAtTheSteerSpeed) {
    VehicleController* bike = SettledBike();
    bike->controls().steer = 1;
    Frames(10);
    // Ten frames are 0.2 s, and the angle grows at a constant rate. This holds only while
    // steerSpeed * 0.2 is below the limit, which for a standing bike is the full maxSteerAngle.
    EXPECT_NEAR(bike->steerAngle(), bike->steerSpeed * 0.2f, 0.01f);
    Seconds(1);
    EXPECT_NEAR(bike->steerAngle(), bike->maxSteerAngle, 0.5f);
}

TEST_F(DrivingTest, ABrakeZoneHoldsTheBikeToItsTargetSpeed) {
    VehicleController* bike = SettledBike(3, {0, 0.05f, -250});
    GameObject* zone = engine->CreateObject("SlowZone");
    zone->transform().SetPosition({0, 1, 100});
    auto* box = zone->AddComponent<BoxCollider>();
    // 120 m long around z = 100, so the zone runs from 40 to 160.
    box->SetSize({20, 4, 120});
    box->SetIsTrigger(true);
    zone->AddComponent<vehicle::BrakeZone>()->targetSpeed = 50;

    bike->controls().throttle = 1;
    float entered = 0, slowestInside = 1e9f, fastestLate = 0;
    for (int i = 0; i < 1500 && bike->transform().position().z < 170; ++i) {
        Frames(1);
        float z = bike->transform().position().z;
        // Zero stands for not entered yet, so only the first reading past the edge is kept.
        if (z > 40 && entered == 0) entered = bike->speedKmh();
        // Leaves the first 50 m of the zone for slowing down and measures the rest of it.
        if (z > 90 && z < 160) {
            slowestInside = std::min(slowestInside, bike->speedKmh());
            fastestLate = std::max(fastestLate, bike->speedKmh());
        }
    }
    EXPECT_GT(entered, 65) << "the bike came in fast";
    EXPECT_LE(fastestLate, 53);
    EXPECT_GE(slowestInside, 40) << "it slows to the target, not to a stop";
    Seconds(5);
    EXPECT_GT(bike->speedKmh(), 60) << "past the zone it speeds up again";
}

struct TriggerCase {
    float depth;  // metres along the road
    float offset; // start shift, as a fraction of one step's travel
};

class TopSpeedTrigger : public DrivingTest, public ::testing::WithParamInterface<TriggerCase> {};

TEST_P(TopSpeedTrigger, IsAlwaysReportedOnce) {
    VehicleController* bike = SettledBike(3, {0, 0.05f, -250});
    bike->controls().throttle = 1;
    Seconds(14);
    ASSERT_GT(bike->speedKmh(), bike->topSpeedKmh * 0.95f);
    // Metres covered in one step: at 72 km/h, 20 m/s * 0.02 s = 0.4 m. A trigger 0.02 m deep is
    // thinner than that, so the bike can be in front of it on one step and beyond it on the next.
    float stepTravel = bike->speedKmh() / 3.6f * 0.02f;
    // The offset moves the trigger by part of a step, so the cases meet it at different points
    // between two positions.
    float z = bike->transform().position().z + 10 + GetParam().offset * stepTravel;
    TriggerLog* finish = TriggerBox("Finish", {0, 1, z}, {8, 3, GetParam().depth});
    Seconds(2);
    // Counted by the bike's name, so entries by other objects such as the trailer do not matter;
    // both a miss and a double report fail.
    EXPECT_EQ(std::count(finish->entered.begin(), finish->entered.end(), "QuadBike_3"), 1);
    EXPECT_GT(bike->transform().position().z, z + 5);
}

INSTANTIATE_TEST_SUITE_P(, TopSpeedTrigger,
                         ::testing::Values(TriggerCase{0.02f, 0}, TriggerCase{0.02f, 0.5f},
                                           TriggerCase{0.05f, 0.25f}, TriggerCase{0.05f, 0.75f},
                                           TriggerCase{2, 0.5f}));

TEST_F(DrivingTest, AThinTriggerOnTheRoadIsNotGroundForTheWheels) {
    VehicleController* bike = SettledBike(2, {0, 0.05f, -50});
    // Reaches from z = -5 to 25 with its top 4 cm above the ground.
    TriggerBox("Strip", {0, 0.02f, 10}, {8, 0.04f, 30});
    RaycastHit hit;
    // Shows that the strip really is in the way of a ray that accepts triggers; otherwise the
    // wheel checks below would prove nothing.
    ASSERT_TRUE(
        Physics::Raycast({0.5f, 0.5f, 10}, {0, -1, 0}, 1, hit, Physics::kAllLayers, QueryTriggers::Collide));
    ASSERT_EQ(hit.collider->gameObject().name(), "Strip") << "the strip is what a plain ray meets first";
    int fewest = 4;
    float longest = 0;
    Cruise(*bike, 40, 12, 0, [&] {
        float z = bike->transform().position().z;
        // Stays 5 m inside both ends of the strip, so that the wheels are over it during the
        // measurement.
        if (z > 0 && z < 20) {
            fewest = std::min(fewest, bike->groundedWheels());
            for (int w = 0; w < 4; ++w)
                longest = std::max(longest, bike->wheelState(w).suspensionLength);
        }
    });
    // Having passed the strip, the bike must have gone through the measured stretch.
    ASSERT_GT(bike->transform().position().z, 25);
    EXPECT_EQ(fewest, 4);
    EXPECT_LT(longest, 0.22f) << "metres: the suspension stays loaded over the strip";
}

TEST_F(DrivingTest, AControllerWithoutARigidbodySaysSo) {
    WriteResource("Broken", R"({"name": "Broken", "components": [{"type": "VehicleController"}]})");
    // Has to exist before Instantiate, which is when the error is expected.
    LogCapture log;
    GameObject* go = engine->Instantiate(engine->LoadResource("Broken"));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(log.Contains(
        LogLevel::Error, "VehicleController on Broken needs a Rigidbody on its object; it will not drive"));
    // Stepping the object must also work without the body.
    Frames(5);
}

} // namespace
} // namespace th::test
