// The human-like driver: it drives a winding route with keys that are only ever on or off, its
// mistakes come from its seed (the same seed from the same start gives the same keys and the
// same end; another seed other keys), and it drives through the vehicle's human inputs.

#include "VehicleFixture.h"

#include "packages/vehicle/HumanDriver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace th::test {
namespace {

using vehicle::HumanDriver;
using vehicle::VehicleControls;

class HumanDriving : public VehicleTest {
protected:
    struct Run {
        std::vector<VehicleControls> keys; // what the vehicle obeyed, each step
        Vector3 end;
        int cargo;
    };
    // Twenty seconds along a route with a bend either way, from the same start in a fresh scene.
    Run Drive(int seed) {
        engine->OpenScene("Empty");
        Flat(800);
        // North, a bend right at 60 m and one back left at 160 m, a point every 4 m.
        std::vector<Vector3> points;
        Vector3 at{0, 0, 0};
        float heading = 0;
        for (float s = 0; s <= 320; s += 4) {
            points.push_back(at);
            if (s >= 60 && s < 80) heading += 10 * kDegToRad;
            if (s >= 160 && s < 180) heading -= 10 * kDegToRad;
            at = at + Vector3{std::sin(heading) * 4, 0, std::cos(heading) * 4};
        }
        vehicle::Route* route = MakeRoute(points);
        vehicle::VehicleController* bike = Bike(0, {0, 0.05f, 0});
        LoadCargo(*bike->attachedTrailer(), 3);
        Settle();
        auto* driver = bike->gameObject().AddComponent<HumanDriver>();
        driver->route = route;
        driver->seed = seed;
        Run run;
        for (int step = 0; step < 20 * 50; ++step) {
            Frames(1);
            run.keys.push_back(bike->controls());
        }
        run.end = bike->transform().position();
        run.cargo = bike->attachedTrailer()->CargoAboard();
        return run;
    }
};

TEST_F(HumanDriving, TheSameSeedDrivesTheSameAndAnotherSeedOtherwise) {
    Run first = Drive(7);
    EXPECT_GT(Vector3::Distance(first.end, {0, 0, 0}), 120) << "it drove on along the route";
    int steering = 0, throttle = 0;
    for (const VehicleControls& k : first.keys) {
        for (float key : {k.throttle, k.brake, std::fabs(k.steer)})
            ASSERT_TRUE(key == 0 || key == 1) << "a key is on or off, not " << key;
        ASSERT_FALSE(k.handbrake);
        steering += k.steer != 0;
        throttle += k.throttle != 0;
    }
    EXPECT_GT(steering, 20) << "it steered through the bends";
    EXPECT_GT(throttle, 100);

    Run again = Drive(7);
    EXPECT_TRUE(again.keys == first.keys) << "the same seed gives the same keys";
    EXPECT_EQ(again.end, first.end);
    EXPECT_EQ(again.cargo, first.cargo);

    Run other = Drive(8);
    EXPECT_FALSE(other.keys == first.keys) << "another seed, other mistakes";
}

// Its keys reach the vehicle as the keyboard's do: with the human inputs off it drives nothing,
// so it turns them on.
TEST_F(HumanDriving, DrivesThroughTheVehiclesHumanInputs) {
    Flat();
    vehicle::Route* route = MakeRoute(Line(200));
    vehicle::VehicleController* bike = Bike(0, {0, 0.05f, 0});
    Settle();
    ASSERT_FALSE(bike->humanInput);
    auto* driver = bike->gameObject().AddComponent<HumanDriver>();
    driver->route = route;
    Seconds(3);
    EXPECT_TRUE(bike->humanInput);
    EXPECT_EQ(driver->keys().throttle, 1) << "full throttle on a straight";
    EXPECT_GT(bike->speedKmh(), 10);
    driver->SetEnabled(false);
    Frames(2);
    EXPECT_EQ(bike->controls().throttle, 0) << "a source that is off gives no keys";
}

} // namespace
} // namespace th::test
