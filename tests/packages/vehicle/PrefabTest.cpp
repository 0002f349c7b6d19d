/*
 * Checks the shipped bikes two ways: how each one is put together, and how they compare when
 * driven. The first suite spawns one bike per parameter and inspects its wheels, hitch and trailer
 * before letting it settle on its wheels. The second drives every bike through the same runs,
 * collects the results, and then compares each bike with the one before it, so the order of the
 * bike numbers matters: a higher number must be faster, stronger and more agile.
 */
#include "VehicleFixture.h"

#include "engine/physics/ConfigurableJoint.h"

#include <gtest/gtest.h>

namespace th::test {
namespace {

using vehicle::Trailer;
using vehicle::VehicleController;

// The parameter is the bike's number, as Bike takes it.
class BikePrefab : public VehicleTest, public ::testing::WithParamInterface<int> {};

TEST_P(BikePrefab, IsABikeWithItsHitchedOpenBackedTrailer) {
    Flat();
    VehicleController* bike = Bike(GetParam(), {0, 0.05f, 0});
    ASSERT_NE(bike, nullptr);
    ASSERT_NE(bike->rigidbody(), nullptr);
    EXPECT_EQ(bike->wheels.size(), 4u);
    int steered = 0, driven = 0, handbrake = 0;
    for (auto& w : bike->wheels) {
        steered += w.steered;
        driven += w.driven;
        handbrake += w.handbrake;
        EXPECT_TRUE(w.visual) << "each wheel has a model slot";
    }
    EXPECT_EQ(steered, 2);
    EXPECT_EQ(driven, 4);
    EXPECT_EQ(handbrake, 2);
    EXPECT_TRUE(bike->steeringWheel);
    EXPECT_FALSE(bike->rigidbody()->canSleep()) << "a sleeping bike would ignore its throttle";

    Trailer* trailer = bike->attachedTrailer();
    ASSERT_NE(trailer, nullptr);
    ASSERT_NE(trailer->rigidbody(), nullptr);
    EXPECT_NE(trailer->rigidbody(), bike->rigidbody());
    EXPECT_EQ(trailer->wheels.size(), 2u);
    ConfigurableJoint* hitch = trailer->hitch();
    ASSERT_NE(hitch, nullptr);
    EXPECT_EQ(hitch->connectedBody.Get(), bike->rigidbody());
    // Equal limits of zero leave the hitch no travel at all; the trailer can only swing about it,
    // within the angles below.
    EXPECT_EQ(hitch->linearLimitLow, Vector3::Zero());
    EXPECT_EQ(hitch->linearLimitHigh, Vector3::Zero());
    EXPECT_EQ(hitch->angularLimitLow, (Vector3{-35, -75, -30}));
    EXPECT_EQ(hitch->angularLimitHigh, (Vector3{35, 75, 30}));
    EXPECT_LE(trailer->rigidbody()->mass() + 5 * kCargoMass, bike->rigidbody()->mass())
        << "a laden trailer heavier than the bike stretches the hitch";

    // Rails left, right and ahead of the cargo space; nothing behind it.
    Transform& t = trailer->transform();
    int left = 0, right = 0, front = 0, back = 0;
    for (Collider* c : trailer->gameObject().GetComponentsInChildren<Collider>()) {
        // Brings the collider's centre into the trailer's own space, so the sorting holds wherever
        // the trailer stands. Only centres count: one within the bed's bounds is put on no side.
        Vector3 local = t.InverseTransformPoint(c->transform().TransformPoint(c->center()));
        if (local.y < trailer->bedCenter.y - trailer->bedSize.y / 2) continue; // the floor and tongue
        // Sideways is tested first, so a collider past both a side and an end counts once, as a
        // side.
        if (local.x < -trailer->bedSize.x / 2)
            ++left;
        else if (local.x > trailer->bedSize.x / 2)
            ++right;
        else if (local.z > trailer->bedSize.z / 2)
            ++front;
        else if (local.z < -trailer->bedSize.z / 2)
            ++back;
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);

    Settle();
    EXPECT_EQ(bike->groundedWheels(), 4);
    EXPECT_EQ(trailer->groundedWheels(), 2);
    EXPECT_NEAR(bike->transform().position().y, 0, 0.05f) << "the origin sits on the ground";
    // Within about 6 degrees of upright.
    EXPECT_GT(trailer->transform().up().y, 0.995f);
}

INSTANTIATE_TEST_SUITE_P(EveryBike, BikePrefab, ::testing::Values(0, 1, 2, 3));

struct Measured {
    float topKmh = 0;
    float secondsTo30 = 0;
    float turnRadius = 0; // metres, full lock at 15 km/h
};

class BikePrefabs : public VehicleTest {
protected:
    // Makes two runs, each in a fresh scene: 25 seconds flat out for top speed and acceleration,
    // then a steady circle for the radius.
    Measured Measure(int n) {
        engine->OpenScene("Empty");
        Flat(1200);
        VehicleController* bike = Bike(n, {0, 0.05f, -500});
        Settle();
        Measured m;
        // Written once; with human input off nothing overwrites it during the run.
        bike->controls().throttle = 1;
        for (int i = 0; i < 1250; ++i) {
            Frames(1);
            // Zero means not reached yet, so only the first crossing is kept. Step i ends at (i +
            // 1) * 0.02 s.
            if (m.secondsTo30 == 0 && bike->speedKmh() >= 30) m.secondsTo30 = (i + 1) * 0.02f;
        }
        m.topKmh = bike->speedKmh();
        // The first bike goes with its scene, so its speed is read before this and the pointer is
        // set anew below.
        engine->OpenScene("Empty");
        Flat();
        bike = Bike(n, {0, 0.05f, 0});
        Settle();
        // Gets up to speed in a straight line first, then holds it at full lock so that the turn
        // is steady when measured.
        Cruise(*bike, 15, 4);
        Cruise(*bike, 15, 4, 1);
        // Radius from the heading's turn rate and the speed.
        Vector3 w = bike->rigidbody()->angularVelocity();
        // Radius is speed over turn rate: 15 km/h is 4.17 m/s, which at 1 rad/s makes a circle of
        // 4.17 m. The sign of the rate only tells the direction.
        m.turnRadius = (bike->speedKmh() / 3.6f) / std::fabs(w.y);
        return m;
    }
};

TEST_F(BikePrefabs, DifferInTopSpeedAccelerationHandlingAndGrip) {
    // All runs finish before any comparison, since each run opens new scenes and would take the
    // compared bikes away.
    std::vector<Measured> m;
    for (int n = 0; n < 4; ++n)
        m.push_back(Measure(n));
    for (int n = 0; n < 4; ++n) {
        engine->OpenScene("Empty");
        // Spawned only to read its settings; no step is run, so it needs no ground.
        VehicleController* bike = Bike(n, {0, 5, 0});
        float top = bike->topSpeedKmh;
        EXPECT_NEAR(m[size_t(n)].topKmh, top, top * 0.05f) << "bike " << n << " reaches its top speed";
        if (n == 0) continue;
        VehicleController* before = Bike(n - 1, {10, 5, 0});
        EXPECT_GT(bike->topSpeedKmh, before->topSpeedKmh);
        EXPECT_GT(bike->engineForce, before->engineForce);
        EXPECT_GT(bike->maxSteerAngle, before->maxSteerAngle);
        EXPECT_GT(bike->suspension.frictionSlip, before->suspension.frictionSlip);
        EXPECT_GT(m[size_t(n)].topKmh, m[size_t(n - 1)].topKmh + 3);
        EXPECT_LT(m[size_t(n)].secondsTo30, m[size_t(n - 1)].secondsTo30 - 0.1f)
            << "bike " << n << " pulls harder";
        EXPECT_LT(m[size_t(n)].turnRadius, m[size_t(n - 1)].turnRadius - 0.1f)
            << "bike " << n << " turns tighter";
    }
}

} // namespace
} // namespace th::test
