// The chevrons that mark every mission's route in the world: there on every mission, along the
// route, glowing so they read at night, and looks only (nothing a body could hit or trigger).

#include "ShippedGameTest.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/Route.h"

#include <algorithm>
#include <cmath>

namespace th::test {
namespace {

class RouteMarkersTest : public ShippedGameTest {};

TEST_F(RouteMarkersTest, EveryMissionMarksItsRouteWithGlowingLooksOnly) {
    for (int n = 1; n <= keys::kMissionCount; ++n) {
        SCOPED_TRACE("mission " + std::to_string(n));
        GameObject* level = Instantiate(Resources::Load("LevelMode/Level_" + std::to_string(n)));
        ASSERT_NE(level, nullptr);
        const vehicle::Route* route = level->GetComponentInChildren<vehicle::Route>();
        ASSERT_NE(route, nullptr);
        Transform* found = level->transform().Find("Route Markers");
        ASSERT_NE(found, nullptr);
        GameObject* markers = &found->gameObject();

        EXPECT_TRUE(markers->GetComponentsInChildren<Collider>(true).empty()) << "a marker is a collider";
        std::vector<float> along; // each chevron's distance along the route
        for (auto& chevron : markers->children()) {
            std::vector<MeshRenderer*> arms = chevron->GetComponentsInChildren<MeshRenderer>(true);
            ASSERT_FALSE(arms.empty()) << chevron->name();
            Vector3 middle{};
            for (const MeshRenderer* arm : arms) {
                EXPECT_GE(arm->emissive, 0.5f) << chevron->name() << ": does not glow at night";
                middle = middle + arm->transform().position() * (1.0f / float(arms.size()));
            }
            Vector3 on = route->PointAt(route->Progress(middle));
            EXPECT_LT(std::hypot(middle.x - on.x, middle.z - on.z), 1) << chevron->name() << ": off the route";
            EXPECT_GT(middle.y, on.y) << chevron->name() << ": under the track";
            EXPECT_LT(middle.y, on.y + 0.5f) << chevron->name() << ": floating";
            along.push_back(route->Progress(middle));
        }
        // None more than 25 m from the next, from near the start to near the finish.
        ASSERT_FALSE(along.empty());
        std::sort(along.begin(), along.end());
        along.insert(along.begin(), 0);
        along.push_back(route->length());
        for (size_t i = 1; i < along.size(); ++i)
            EXPECT_LE(along[i] - along[i - 1], 25) << "a gap at " << along[i - 1] << " m of " << route->length();
    }
}

} // namespace
} // namespace th::test
