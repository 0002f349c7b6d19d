// Physics::Raycast against a row of colliders along +X: a trigger, a static wall on layer 1 and
// a body made of two colliders: a bumper sphere on layer 3 in front of a box on layer 0.

#include "PhysicsFixture.h"

#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace th::test {
namespace {

struct RayCase {
    const char* name;
    Vector3 direction;
    float maxDistance;
    uint32_t mask;
    QueryTriggers triggers;
    const char* expected; // object hit, or null for a miss
    float distance;
    Vector3 normal;
};

class PhysicsRaycast : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(PhysicsRaycast, HitsTheNearestColliderItMayReport) {
    const RayCase& c = GetParam();
    Trigger("Zone", {2, 0, 0}, {1, 1, 1});
    Box("Wall", {5, 0, 0}, {1, 1, 1}, 0)->GetComponent<Collider>()->SetLayer(1);
    GameObject* car = engine->CreateObject("Car");
    car->transform().SetPosition({8.5f, 0, 0});
    GameObject* bumper = engine->CreateObject("Bumper", &car->transform());
    bumper->transform().SetLocalPosition({-0.5f, 0, 0});
    auto* sphere = bumper->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    sphere->SetLayer(3);
    car->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    car->AddComponent<Rigidbody>()->SetUseGravity(false);

    // No step has run: the query builds what was enabled this frame.
    RaycastHit hit;
    bool found = Physics::Raycast({0, 0, 0}, c.direction, c.maxDistance, hit, c.mask, c.triggers);
    if (!c.expected) {
        EXPECT_FALSE(found);
        return;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(hit.collider->gameObject().name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(hit.point, c.direction.Normalized() * c.distance), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(hit.normal, c.normal), 0, 1e-3f);
    EXPECT_EQ(hit.rigidbody, hit.collider->attachedRigidbody());
    bool onCar = std::string(c.expected) == "Car" || std::string(c.expected) == "Bumper";
    EXPECT_EQ(hit.rigidbody, onCar ? car->GetComponent<Rigidbody>() : nullptr);
}

constexpr uint32_t kLayer3 = 1u << 3;
const RayCase kRays[] = {
    {"SkipsTriggers", {1, 0, 0}, 100, Physics::kAllLayers, QueryTriggers::Ignore, "Wall", 4.5f, {-1, 0, 0}},
    {"ReportsTriggersWhenAsked",
     {2, 0, 0},
     100,
     Physics::kAllLayers,
     QueryTriggers::Collide,
     "Zone",
     1.5f,
     {-1, 0, 0}},
    {"MaskPicksAColliderOfABody", {1, 0, 0}, 100, kLayer3, QueryTriggers::Ignore, "Bumper", 7.5f, {-1, 0, 0}},
    {"MaskSkipsAColliderOfABody", {1, 0, 0}, 100, 1u, QueryTriggers::Ignore, "Car", 8.0f, {-1, 0, 0}},
    {"StopsAtMaxDistance", {1, 0, 0}, 4.4f, Physics::kAllLayers, QueryTriggers::Ignore, nullptr, 0, {}},
    {"MissesBehind", {-1, 0, 0}, 100, Physics::kAllLayers, QueryTriggers::Collide, nullptr, 0, {}},
};

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsRaycast, ::testing::ValuesIn(kRays),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
