// The two-bone solver: where an elbow or knee and a hand or foot go for a target.

#include "engine/anim/TwoBoneIk.h"

#include <gtest/gtest.h>

#include <cmath>

namespace th::test {
namespace {

// An arm of 0.3 m and 0.25 m from the origin, bent a little toward +Z.
const TwoBoneChain kArm{{0, 0, 0}, {0.3f, 0, 0.02f}, {0.55f, 0, 0}};
constexpr float kUpper = 0.30066593f; // |mid - root|
constexpr float kLower = 0.25079872f; // |end - mid|

void ExpectLengthsKept(const TwoBonePose& pose, const char* label) {
    EXPECT_NEAR(Vector3::Distance(kArm.root, pose.mid), kUpper, 1e-5f) << label;
    EXPECT_NEAR(Vector3::Distance(pose.mid, pose.end), kLower, 1e-5f) << label;
}

TEST(TwoBoneIk, ReachableTargetsAreMetExactlyWithBothBonesKept) {
    const Vector3 targets[] = {
        {0.4f, 0.1f, 0}, {0, -0.5f, 0.1f}, {-0.2f, 0.2f, 0.2f}, {0.1f, 0, 0}, {0.55f, 0, 0}};
    for (Vector3 target : targets) {
        TwoBonePose pose = SolveTwoBoneIk(kArm, target, {0, 0, 1}, {0, 1, 0});
        EXPECT_NEAR(Vector3::Distance(pose.end, target), 0, 1e-5f)
            << target.x << "," << target.y << "," << target.z;
        ExpectLengthsKept(pose, "reachable");
    }
}

TEST(TwoBoneIk, TargetsOutOfReachStraightenTheChainTowardThem) {
    Vector3 target{0, 2, 0};
    TwoBonePose pose = SolveTwoBoneIk(kArm, target, {0, 0, 1}, {0, 1, 0});
    EXPECT_NEAR(pose.end.y, kUpper + kLower, 1e-5f);
    EXPECT_NEAR(std::hypot(pose.end.x, pose.end.z), 0, 1e-5f);
    EXPECT_NEAR(std::hypot(pose.mid.x, pose.mid.z), 0, 1e-3f) << "straight: the elbow on the line";
    ExpectLengthsKept(pose, "far");

    // Nearer than the bones fold: as near as they go, toward the target.
    TwoBonePose folded = SolveTwoBoneIk(kArm, {0.01f, 0, 0}, {0, 0, 1}, {0, 1, 0});
    EXPECT_NEAR(folded.end.x, kUpper - kLower, 1e-5f);
    ExpectLengthsKept(folded, "near");
}

TEST(TwoBoneIk, TheHintDecidesTheSideOfTheBend) {
    Vector3 target{0.4f, 0, 0};
    for (Vector3 hint : {Vector3{0.2f, 1, 0}, Vector3{0.2f, -1, 0}, Vector3{0.2f, 0, -1}}) {
        TwoBonePose pose = SolveTwoBoneIk(kArm, target, hint, {0, 1, 0});
        Vector3 side = (pose.mid - Vector3{pose.mid.x, 0, 0}).Normalized();
        Vector3 wanted = (hint - Vector3{hint.x, 0, 0}).Normalized();
        EXPECT_NEAR(Vector3::Distance(side, wanted), 0, 1e-4f) << hint.y << "," << hint.z;
        EXPECT_NEAR(Vector3::Distance(pose.end, target), 0, 1e-5f);
    }
    // A hint on the root-to-target line says nothing: the chain keeps its own bend (+Z), not
    // the fallback's.
    TwoBonePose kept = SolveTwoBoneIk(kArm, target, {1, 0, 0}, {0, 1, 0});
    EXPECT_GT(kept.mid.z, 0.05f);
    EXPECT_NEAR(kept.mid.y, 0, 1e-5f);
}

TEST(TwoBoneIk, DegenerateChainsAndTargetsGiveFiniteAnswers) {
    // A straight chain with a hint on its line bends toward the fallback (a knee forward), and
    // with a fallback on the line too, somewhere; either way it meets the target.
    TwoBoneChain straight{{0, 0, 0}, {0, -0.4f, 0}, {0, -0.8f, 0}};
    TwoBonePose bent = SolveTwoBoneIk(straight, {0, -0.6f, 0}, {0, -5, 0}, {0, 0, 1});
    EXPECT_NEAR(Vector3::Distance(bent.end, {0, -0.6f, 0}), 0, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(bent.mid, {}), 0.4f, 1e-5f);
    EXPECT_GT(bent.mid.z, 0.2f);
    TwoBonePose anyway = SolveTwoBoneIk(straight, {0, -0.6f, 0}, {0, -5, 0}, {0, 1, 0});
    EXPECT_NEAR(Vector3::Distance(anyway.end, {0, -0.6f, 0}), 0, 1e-5f);
    // A target on the root, with bones of one length: folded flat onto the root.
    TwoBonePose onRoot = SolveTwoBoneIk(straight, {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    EXPECT_NEAR(Vector3::Distance(onRoot.end, {}), 0, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(onRoot.mid, {}), 0.4f, 1e-5f);
    for (float v : {anyway.mid.x, anyway.mid.y, anyway.mid.z, onRoot.mid.x, onRoot.mid.y, onRoot.mid.z})
        EXPECT_TRUE(std::isfinite(v));
}

} // namespace
} // namespace th::test
