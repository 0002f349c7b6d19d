// A new player on the first track wanders off it at walking pace: whatever lies beside the track
// (ground, ditches, fences) stops or carries the rig, and never turns the bike or the trailer
// over. Each mission is its own CTest entry (see tests/CMakeLists.txt).

#include "ShippedGameTest.h"

#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/RouteFollower.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/Route.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/VehicleController.h"

#include <cmath>

namespace th::test {
namespace {

constexpr float kWalkingKmh = 5;
constexpr float kSpotEvery = 20;  // metres along the route between the places it leaves
constexpr double kWander = 12;    // seconds it drives on beside the track
constexpr float kLeastWander = 2; // metres it gets at the least (a fence or a railing stops it)
constexpr float kUpright = 0.6f;  // cos of the lean beyond which a body counts as turned over

float GroundUnder(Vector3 p) {
    RaycastHit hit;
    return Physics::Raycast(p + Vector3{0, 3, 0}, Vector3{0, -1, 0}, 10, hit) ? hit.point.y : p.y;
}

class TrackSideTest : public ShippedGameTest, public ::testing::WithParamInterface<int> {
protected:
    // A fresh mission with the rig put on the route `along` metres in, turned off it by `turn`
    // degrees (to the right when positive), and left to settle and take its cargo.
    vehicle::VehicleController& RigLeavingAt(int mission, float along, float turn) {
        Prefs::SetString(keys::GameMode, "Day");
        Prefs::SetInt(keys::Mission, mission);
        EXPECT_TRUE(engine().OpenScene("Day"));
        Step(); // the bike stands at the start; the cargo comes 0.2 s later
        vehicle::VehicleController& bike = *GameManager::Manager->player;
        const vehicle::Route& route = *vehicle::Route::Current();
        Vector3 at = route.PointAt(along);
        at.y = GroundUnder(at) + 0.05f;
        Vector3 ahead = RouteFollower::Direction(route, along);
        float yaw = std::atan2(ahead.x, ahead.z) * 57.29578f + turn;
        bike.transform().SetPositionAndRotation(at, Quaternion::Euler({0, yaw, 0}));
        bike.rigidbody()->SetVelocity(Vector3::Zero());
        Seconds(1.5, 1.0 / 60);
        return bike;
    }
};

TEST_P(TrackSideTest, WalkingPaceOffTheTrackTurnsNothingOver) {
    const int mission = GetParam();
    Prefs::SetInt(keys::Mission, mission);
    ASSERT_TRUE(engine().OpenScene("Day"));
    Step();
    const float length = vehicle::Route::Current()->length();
    for (float along = 10; along < length - 10; along += kSpotEvery)
        for (float turn : {-70.0f, -35.0f, 35.0f, 70.0f}) { // a slow drift off, or a sharp turn
            SCOPED_TRACE("mission " + std::to_string(mission) + ", " + std::to_string(int(along)) +
                         " m in, turned by " + std::to_string(int(turn)));
            vehicle::VehicleController& bike = RigLeavingAt(mission, along, turn);
            const Vector3 from = bike.transform().position();
            ASSERT_FALSE(GameManager::Manager->isGameOver) << "the rig stood on the track";
            bike.humanInput = false;
            float leastUp = 1;
            for (int frame = 0; frame < int(kWander * 60) && !GameManager::Manager->isGameOver; ++frame) {
                bike.controls().throttle = 1;
                bike.LimitSpeed(kWalkingKmh);
                Step();
                leastUp =
                    std::min({leastUp, bike.transform().up().y, bike.attachedTrailer()->transform().up().y});
            }
            EXPECT_GT(Vector3::Distance(bike.transform().position(), from), kLeastWander) << "it drove off";
            EXPECT_GT(leastUp, kUpright);
            EXPECT_FALSE(GameManager::Manager->isGameOver) << "cargo lost at walking pace";
        }
}

INSTANTIATE_TEST_SUITE_P(Meadow, TrackSideTest, ::testing::Range(1, 9),
                         [](const auto& info) { return std::to_string(info.param); });

} // namespace
} // namespace th::test
