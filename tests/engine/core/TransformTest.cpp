/*
 * Builds small hierarchies with Spawn and checks how a change of parent affects pose, order and
 * activity, then tests the quaternion conversions the poses depend on. The hierarchy tests run on
 * the engine fixture; the rotation tests at the end need no engine. Floats are compared with a
 * tolerance, while object identity and child order are compared exactly.
 */
#include "EngineFixture.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <utility>

namespace th::test {
namespace {

// Compares component by component, since a pose that went through quaternions and divisions rarely
// comes back bit for bit.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public EngineTest {};

TEST_F(TransformTest, SettingAParentKeepsTheWorldPoseAndDetachingToo) {
    Transform& parent = Spawn("Parent")->transform();
    parent.SetPosition({10, 0, 5});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    Transform& item = Spawn("Item")->transform();
    item.SetPosition({11, 1, 5});
    item.SetEulerAngles({0, 45, 0});

    item.SetParent(&parent);
    ExpectNear(item.position(), {11, 1, 5});
    EXPECT_NEAR(Quaternion::Angle(item.rotation(), Quaternion::Euler({0, 45, 0})), 0, 0.05f);
    ExpectNear(item.lossyScale(), {1, 1, 1});
    // A world scale of 1 under a parent of scale 2 needs a local scale of 1 / 2 = 0.5.
    ExpectNear(item.localScale(), {0.5f, 0.5f, 0.5f});

    parent.SetPosition({0, 0, 0}); // the child follows its parent
    // The offset from the parent was (11,1,5) - (10,0,5) = (1,1,0). The parent's rotation and
    // scale have not changed, so with the parent at the origin that offset is the world position.
    ExpectNear(item.position(), {1, 1, 0});

    item.SetParent(nullptr);
    ExpectNear(item.position(), {1, 1, 0});
    EXPECT_EQ(item.parent(), nullptr);
    // A detached object joins the scene's root objects at the end.
    EXPECT_EQ(engine->activeScene().RootObjects().back(), &item.gameObject());
}

TEST_F(TransformTest, ParentingWithoutKeepingTheWorldPoseKeepsTheLocalValues) {
    Transform& parent = Spawn("Parent")->transform();
    parent.SetPosition({10, 0, 0});
    Transform& item = Spawn("Item")->transform();
    item.SetLocalPosition({1, 2, 3});
    item.SetParent(&parent, false);
    ExpectNear(item.localPosition(), {1, 2, 3});
    ExpectNear(item.position(), {11, 2, 3});
}

TEST_F(TransformTest, ChildrenKeepOrderAndAreFoundByNameOrPath) {
    Transform& root = Spawn("Root")->transform();
    Transform& a = Spawn("A", &root)->transform();
    Spawn("B", &root);
    Transform& deep = Spawn("Deep", &a)->transform();
    ASSERT_EQ(root.childCount(), 2);
    EXPECT_EQ(root.GetChild(0)->gameObject().name(), "A");
    EXPECT_EQ(root.GetChild(1)->gameObject().name(), "B");
    EXPECT_EQ(root.Find("A/Deep"), &deep);
    EXPECT_EQ(root.Find("B/Deep"), nullptr);
    // An index past the last child gives null, as a path that is not found does.
    EXPECT_EQ(root.GetChild(5), nullptr);
    a.SetSiblingIndex(1);
    EXPECT_EQ(root.GetChild(0)->gameObject().name(), "B");
}

TEST_F(TransformTest, AParentCannotMoveUnderItsOwnChild) {
    Transform& root = Spawn("Root")->transform();
    Transform& child = Spawn("Child", &root)->transform();
    LogCapture log;
    // Accepting this would close a loop of parents; the call is refused with one error and the
    // hierarchy stays as it was.
    root.SetParent(&child);
    EXPECT_EQ(child.parent(), &root);
    EXPECT_EQ(root.parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(TransformTest, MovingUnderAnInactiveParentDisablesTheBehaviours) {
    Probe* parent = Spawn("Parent");
    parent->gameObject().SetActive(false);
    Probe* item = Spawn("Item");
    // Discards what spawning recorded, so the next trace holds just what the new parent caused.
    TakeTrace();
    item->transform().SetParent(&parent->transform());
    EXPECT_EQ(TakeTrace(), std::vector<std::string>{"Item.OnDisable"});
    EXPECT_FALSE(item->gameObject().activeInHierarchy());
}

TEST(EulerAngles, RoundTripThroughQuaternions) {
    const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 120, 0}, {0, 0, 250}, {10, 20, 30}, {350, 181, 5}};
    for (Vector3 e : cases) {
        Quaternion q = Quaternion::Euler(e);
        // Rotations are compared, not angles: different Euler triples can describe one rotation,
        // so {350, 181, 5} may come back as other numbers.
        Quaternion back = Quaternion::Euler(q.EulerAngles());
        EXPECT_NEAR(Quaternion::Angle(q, back), 0, 0.05f) << e.x << "," << e.y << "," << e.z;
    }
    // Yaw turns forward (Z) towards right (X).
    Vector3 f = Quaternion::Euler({0, 90, 0}) * Vector3::Forward();
    EXPECT_NEAR(f.x, 1, 1e-5f);
    EXPECT_NEAR(f.z, 0, 1e-5f);
}

TEST(FromToRotation, PointsOneDirectionAlongAnotherEvenWhenOpposite) {
    const std::pair<Vector3, Vector3> cases[] = {
        {{0, 0, 1}, {1, 0, 0}}, {{0, 2, 0}, {0, 0, -3}}, {{1, 1, 0}, {1, 1, 0}},
        {{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-4, 0, 0}}, {{0.3f, -0.5f, 0.8f}, {-0.2f, 0.9f, 0.1f}}};
    for (auto [from, to] : cases) {
        Vector3 turned = Quaternion::FromToRotation(from, to) * from;
        EXPECT_NEAR(Vector3::Distance(turned.Normalized(), to.Normalized()), 0, 1e-5f)
            << from.x << "," << from.y << "," << from.z << " -> " << to.x << "," << to.y << "," << to.z;
        // The result is a pure rotation: turning {1, 0, 0} towards {-4, 0, 0} keeps length 1.
        EXPECT_NEAR(turned.Length(), from.Length(), 1e-5f);
    }
    // A zero vector has no direction to turn from, so the answer is exactly the identity.
    EXPECT_EQ(Quaternion::FromToRotation({}, {1, 0, 0}), Quaternion::Identity());
}

} // namespace
} // namespace th::test
