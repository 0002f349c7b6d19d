// Every mission loads in both gameplay scenes, starts and finishes on the ground, and its route
// runs on the ground from the start to the finish.

#include "ShippedGameTest.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/gameplay/GameManager.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/Route.h"

#include <cmath>

namespace th::test {
namespace {

constexpr float kOnGround = 0.1f;     // metres a point may sit off the surface below it
constexpr float kWaypointGap = 6.0f;  // metres between waypoints at most
constexpr float kStartLift = 0.3f;    // the bike may be placed a little above the ground

// The height of the map's surface under `p` (ground or bridge: both carry "Finish"), or NaN.
float SurfaceUnder(Vector3 p) {
    RaycastHit hit;
    if (!Physics::Raycast(p + Vector3{0, 1.5f, 0}, Vector3{0, -1, 0}, 4, hit)) return std::nanf("");
    if (!hit.collider->CompareTag("Finish") || hit.rigidbody) return std::nanf("");
    return hit.point.y;
}

class MissionsTest : public ShippedGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissionsTest, EveryMissionStandsOnTheGroundAndItsRouteJoinsStartAndFinish) {
    const std::string mode = GetParam();
    for (int mission = 1; mission <= keys::kMissionCount; ++mission) {
        SCOPED_TRACE(mode + " mission " + std::to_string(mission));
        LogCapture log;
        Prefs::SetInt(keys::Mission, mission);
        ASSERT_TRUE(engine().OpenScene(mode));
        Step(30); // the cargo comes 0.2 s after the start
        GameManager& game = *GameManager::Manager;
        ASSERT_TRUE(game.player && game.trollyItems);
        EXPECT_GT(game.trollyItems->transform().childCount(), 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);

        Vector3 start = game.playerPositionsParent->GetChild(mission - 1)->position();
        Vector3 finish = game.finishPointPositionsParent->GetChild(mission - 1)->position();
        EXPECT_LT(Vector3::Distance(game.finishPoint->position(), finish), 0.01f);
        vehicle::Route* route = vehicle::Route::Current();
        ASSERT_NE(route, nullptr);
        const std::vector<Vector3> points = route->points();
        // Out of the way of the rays: the bike and its trailer stand on the start, and the
        // mission's own logs and ramps lie on the route.
        game.player->gameObject().SetActive(false);
        route->transform().parent()->gameObject().SetActive(false);
        Step();
        float ground = SurfaceUnder(start);
        EXPECT_TRUE(start.y >= ground - kOnGround && start.y <= ground + kStartLift) << start.y << " over " << ground;
        EXPECT_NEAR(finish.y, SurfaceUnder(finish), kOnGround);

        ASSERT_GE(points.size(), 2u);
        EXPECT_LT(std::hypot(points.front().x - start.x, points.front().z - start.z), 1.0f);
        EXPECT_LT(Vector3::Distance(points.back(), finish), 1.0f);
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_NEAR(points[i].y, SurfaceUnder(points[i]), kOnGround) << "waypoint " << i;
            if (i > 0) {
                EXPECT_LT(Vector3::Distance(points[i - 1], points[i]), kWaypointGap) << "waypoint " << i;
            }
        }
        if (HasFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, MissionsTest, ::testing::Values("Day", "Night"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace th::test
