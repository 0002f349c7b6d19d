/*
 * Parks a loaded bike and trailer on slopes from 10 to 35 degrees, facing uphill and then across,
 * and prints what stayed aboard, upright and in place after five seconds.
 */
#include "VehicleFixture.h"
#include <cstdio>
namespace th::test {
namespace {
TEST_F(VehicleTest, ScratchSlopes) {
    for (float deg : {10.f, 15.f, 20.f, 25.f, 30.f, 35.f})
        for (int side = 0; side < 2; ++side) {
            engine->OpenScene("Empty");
            float rise = std::tan(deg * kDegToRad);
            // build flat then tilt: terrain slopes along z (uphill +z) or along x (uphill +x)
            Terrain({-100, 0, -100}, 41, 5, [rise, side](float x, float z) { return (side ? x : z) * rise; });
            // Heights count from the terrain's corner at -100, so the origin lies 100 * rise up:
            // 36.4 m at 20 degrees.
            auto* bike = Bike(0, {0, 100 * rise + 0.3f, 0}, 0);
            bike->transform().SetRotation(side ? Quaternion::Euler({0, 0, deg}) : Quaternion::Euler({-deg, 0, 0}));
            Settle();
            LoadCargo(*bike->attachedTrailer());
            Seconds(5);
            std::printf("%s slope %.0f: cargo aboard %d bike up %.2f trailer up %.2f bike moved %.2f\n", side ? "side" : "up", deg, bike->attachedTrailer()->CargoAboard(),
                        bike->transform().up().y, bike->attachedTrailer()->transform().up().y, Vector3::Distance(bike->transform().position(), {0, 100 * rise, 0}));
        }
}
}  // namespace
}  // namespace th::test
