// The humanoid animator's IK pass: goals pin hands and feet, hints pick the bend, the base pose
// comes back where no goal is set, and a disabled animator leaves the bones alone.

#include "EngineFixture.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"

#include <optional>

namespace th::test {
namespace {

// Sets the left hand's goal (and optionally its elbow hint) in every IK pass while it has one.
class HandReacher : public Behaviour {
public:
    std::optional<Vector3> target;
    Quaternion rotation;
    std::optional<Vector3> elbow;
    int passes = 0;

    void OnAnimatorIK(int) override {
        ++passes;
        auto* animator = gameObject().GetComponent<Animator>();
        if (!target) return;
        animator->SetIKPositionWeight(IkGoal::LeftHand, 1);
        animator->SetIKRotationWeight(IkGoal::LeftHand, 1);
        animator->SetIKPosition(IkGoal::LeftHand, *target);
        animator->SetIKRotation(IkGoal::LeftHand, rotation);
        if (!elbow) return;
        animator->SetIKHintPositionWeight(IkHint::LeftElbow, 1);
        animator->SetIKHintPosition(IkHint::LeftElbow, *elbow);
    }
};

// A body at x = 10 with a left arm hanging from the shoulder at (10, 1.5, 0): 0.3 m to the elbow,
// bent a little forward (+Z), 0.25 m to the wrist. The legs and right arm are not mapped.
const char* kBody = R"({"name": "Body", "position": [10, 0, 0],
    "components": [{"type": "Animator", "leftArm": {"upper": "Body/Shoulder", "lower": "Body/Shoulder/Elbow",
                                                    "end": "Body/Shoulder/Elbow/Wrist"}}],
    "children": [{"name": "Shoulder", "position": [0, 1.5, 0], "children": [
        {"name": "Elbow", "position": [0, -0.3, 0.04], "children": [
            {"name": "Wrist", "position": [0, -0.25, -0.04]}]}]}]})";

class AnimatorTest : public EngineTest {
public:
    AnimatorTest() {
        engine->AddSystem(&animation);
        WriteResource("Body", kBody);
        body = engine->Instantiate(engine->LoadResource("Body"));
        reacher = body->AddComponent<HandReacher>();
    }
    Transform& Bone(const char* path) { return *body->transform().Find(path); }
    Vector3 Elbow() { return Bone("Shoulder/Elbow").position(); }
    Vector3 Wrist() { return Bone("Shoulder/Elbow/Wrist").position(); }
    void ExpectBaseArm() {
        EXPECT_NEAR(Vector3::Distance(Elbow(), {10, 1.2f, 0.04f}), 0, 1e-5f);
        EXPECT_NEAR(Vector3::Distance(Wrist(), {10, 0.95f, 0}), 0, 1e-5f);
    }

    AnimationSystem animation;
    GameObject* body = nullptr;
    HandReacher* reacher = nullptr;
};

TEST_F(AnimatorTest, AGoalPinsTheHandInThatFramesPassWithTheBonesKept) {
    reacher->target = Vector3{10.2f, 1.3f, 0.35f};
    reacher->rotation = Quaternion::Euler({0, 90, 0});
    Step();
    EXPECT_EQ(reacher->passes, 1);
    EXPECT_NEAR(Vector3::Distance(Wrist(), *reacher->target), 0, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(Bone("Shoulder/Elbow/Wrist").rotation(), reacher->rotation), 0, 0.05f);
    EXPECT_NEAR(Vector3::Distance(Bone("Shoulder").position(), Elbow()), std::hypot(0.3f, 0.04f), 1e-4f);
    EXPECT_NEAR(Vector3::Distance(Elbow(), Wrist()), std::hypot(0.25f, 0.04f), 1e-4f);

    // The goal moves: the hand follows from the base pose, not from last frame's answer.
    reacher->target = Vector3{9.9f, 1.0f, 0.2f};
    Step();
    EXPECT_NEAR(Vector3::Distance(Wrist(), *reacher->target), 0, 1e-4f);

    // Out of reach: the arm stretches straight toward it.
    reacher->target = Vector3{10, 1.5f, 3};
    Step();
    EXPECT_NEAR(Wrist().z, std::hypot(0.3f, 0.04f) + std::hypot(0.25f, 0.04f), 1e-4f);
}

TEST_F(AnimatorTest, TheHintPicksTheSideOfTheElbowAndWithoutOneTheBasePoseDoes) {
    // Reaching straight forward from the shoulder.
    reacher->target = Vector3{10, 1.5f, 0.4f};
    reacher->elbow = Vector3{8, 1.5f, 0.2f};
    Step();
    EXPECT_LT(Elbow().x, 9.9f) << "out toward the hint at -X";
    reacher->elbow = Vector3{12, 1.5f, 0.2f};
    Step();
    EXPECT_GT(Elbow().x, 10.1f) << "out toward the hint at +X";
    reacher->elbow.reset();
    Step();
    // The base pose bends the elbow forward: seen from the reach along +Z, that is below.
    EXPECT_LT(Elbow().y, 1.4f);
    EXPECT_NEAR(Elbow().x, 10, 1e-4f);
    EXPECT_NEAR(Vector3::Distance(Wrist(), *reacher->target), 0, 1e-4f);
}

TEST_F(AnimatorTest, GoalsLastOnePassAndADisabledAnimatorLeavesTheBonesAlone) {
    reacher->target = Vector3{10.2f, 1.3f, 0.35f};
    Step();
    reacher->target.reset();
    Step();
    ExpectBaseArm();

    // Off: the bones stay wherever something else puts them.
    auto* animator = body->GetComponent<Animator>();
    animator->SetEnabled(false);
    reacher->target = Vector3{10.2f, 1.3f, 0.35f};
    Bone("Shoulder").SetLocalRotation(Quaternion::Euler({40, 0, 0}));
    Step(3);
    EXPECT_EQ(reacher->passes, 2);
    EXPECT_NEAR(Quaternion::Angle(Bone("Shoulder").localRotation(), Quaternion::Euler({40, 0, 0})), 0, 0.05f);
    // On again: the whole base pose is back at once, before any pass.
    reacher->target.reset();
    animator->SetEnabled(true);
    EXPECT_NEAR(Quaternion::Angle(Bone("Shoulder").localRotation(), {}), 0, 0.05f);
    ExpectBaseArm();
}

} // namespace
} // namespace th::test
