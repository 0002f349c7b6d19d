// The four bikes differ in shape, not only in paint and size: each has parts of its own.

#include "ShippedGameTest.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <set>

namespace th::test {
namespace {

class BikeShapesTest : public ShippedGameTest {};

// The bike's own meshes, as "name shape" without colour or size (bigger bikes are scaled up).
std::multiset<std::string> Parts(const GameObject& bike) {
    std::multiset<std::string> out;
    for (const MeshRenderer* mesh : bike.GetComponentsInChildren<MeshRenderer>(true))
        out.insert(mesh->gameObject().name() + " " + std::to_string(int(mesh->shape)));
    return out;
}

TEST_F(BikeShapesTest, EachBikeHasAShapeOfItsOwn) {
    std::vector<std::multiset<std::string>> bikes;
    for (int n = 0; n < 4; ++n) {
        GameObject* bike = Instantiate(Resources::Load("QuadBikes/QuadBike_" + std::to_string(n)));
        ASSERT_NE(bike, nullptr);
        bikes.push_back(Parts(*bike));
    }
    for (size_t a = 0; a < bikes.size(); ++a)
        for (size_t b = a + 1; b < bikes.size(); ++b) {
            std::vector<std::string> own;
            std::set_symmetric_difference(bikes[a].begin(), bikes[a].end(), bikes[b].begin(), bikes[b].end(),
                                          std::back_inserter(own));
            EXPECT_GE(own.size(), 3u) << "bikes " << a << " and " << b << " have the same parts";
        }
}

} // namespace
} // namespace th::test
