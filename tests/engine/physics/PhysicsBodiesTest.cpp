// Bodies and their transforms: re-parenting, kinematic toggles, resting on a heightfield, a hitch.

#include "PhysicsFixture.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/TerrainCollider.h"

#include <cmath>

namespace th::test {
namespace {

// Compares each component by itself, so the tolerance bounds the error per axis and not the
// distance between the points.
void ExpectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Maps an angle from 0..360 to the range above -180 up to 180, so that limits on both sides of
// zero can be compared: 350 becomes -10, while 180 stays 180.
float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

class PhysicsReparent : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

// Box and twin start with the same motion 10 m apart, and only the box gets a parent. If parenting
// affected its simulation in any way, the two would drift apart.
TEST_P(PhysicsReparent, KeepsTheWorldPoseAndTheBoxFallsLikeItsUnparentedTwin) {
    bool movingHolder = GetParam();
    GameObject* holder;
    if (movingHolder) {
        // A spinning, falling body: cargo under a trailer.
        holder = Box("Holder", {-10, 10, 0}, {2, 0.5f, 1}, 90);
        holder->GetComponent<Rigidbody>()->SetAngularVelocity({0, 3, 1});
    } else {
        holder = engine->CreateObject("Holder");
        holder->transform().SetPosition({1, 2, 3});
        // Rotation and a scale of 2 make the holder's local space differ from world space, so a
        // pose copied without conversion would show up.
        holder->transform().SetEulerAngles({10, 20, 30});
        holder->transform().SetLocalScale({2, 2, 2});
    }
    GameObject* box = Box("Box", {0, 10, 0}, {0.5f, 0.5f, 0.5f}, 1);
    GameObject* twin = Box("Twin", {10, 10, 0}, {0.5f, 0.5f, 0.5f}, 1);
    for (GameObject* g : {box, twin}) {
        g->GetComponent<Rigidbody>()->SetVelocity({0, 2, 1});
        g->GetComponent<Rigidbody>()->SetAngularVelocity({1, 2, 0.5f});
    }
    // Lets the box gather speed and rotation first, so that it is re-parented in mid-flight.
    Frames(10);

    Vector3 position = box->transform().position();
    Quaternion rotation = box->transform().rotation();
    // Called without a second argument, this has to keep the world pose; the tests below pass
    // false and set local positions themselves.
    box->transform().SetParent(&holder->transform());
    ExpectNear(box->transform().position(), position, 1e-5f);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), rotation), 0.1f);

    Frames(40);
    const Vector3 offset{10, 0, 0};
    ExpectNear(box->transform().position(), twin->transform().position() - offset, 1e-4f);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), twin->transform().rotation()), 0.1f);
    // After 50 steps, one second, the box should be near 10 + 2 - 5 = 7 m. This catches the case
    // where box and twin agree because neither of them falls.
    EXPECT_LT(box->transform().position().y, 8.0f) << "it fell";
    EXPECT_EQ(box->transform().parent(), &holder->transform());
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsReparent, ::testing::Values(false, true), [](const auto& info) {
    return info.param ? "UnderAMovingBody" : "UnderAPlainObject";
});

// A collider moved under a falling body from code: it becomes part of the body, so the body
// lands on it; moved there itself or carried by its parent.
class PhysicsAdoption : public PhysicsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PhysicsAdoption, AColliderMovedUnderABodyBecomesPartOfIt) {
    bool moveParent = GetParam();
    Ground();
    GameObject* body = Box("Body", {0, 5, 0}, {1, 1, 1}, 10);
    GameObject* holder = engine->CreateObject("Holder");
    holder->transform().SetPosition({8, 0, 0});
    // Mass 0 means no Rigidbody, so the leg begins as a static collider of its own.
    GameObject* leg = Box("Leg", {8, 3, 0}, {1, 1, 1}, 0, &holder->transform());
    // The leg must have existed in the simulation as a separate collider before it is moved;
    // otherwise the test would only cover building a compound body.
    Frames(2);
    // Both branches put the leg's centre 1 m below the body's. In the first the leg keeps its
    // direct parent, so the change has to be noticed further up the hierarchy.
    if (moveParent) {
        holder->transform().SetParent(&body->transform(), false);
        holder->transform().SetLocalPosition({0, -1, 0});
        leg->transform().SetLocalPosition({0, 0, 0});
    } else {
        leg->transform().SetParent(&body->transform(), false);
        leg->transform().SetLocalPosition({0, -1, 0});
    }
    // Three seconds: the leg's underside starts 3.5 m up and lands after about 0.85 s, which
    // leaves the rest for settling.
    Frames(150);
    // Standing on its leg: the body's centre 1.5 m up, not 0.5 m.
    EXPECT_NEAR(body->transform().position().y, 1.5f, 0.05f);
    // The leg is 1 m high and stands on the ground at y = 0, so its centre belongs at 0.5 m, and
    // the body's 1 m above that.
    EXPECT_NEAR(leg->transform().position().y, 0.5f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsAdoption, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ItsParentMoved" : "ItselfMoved"; });

struct MoveCase {
    const char* name;
    bool kinematic;
    bool movePosition; // MovePosition instead of setting the transform
    Vector3 velocityAfter;
};

class PhysicsMoves : public PhysicsTest, public ::testing::WithParamInterface<MoveCase> {};

// The game places objects by setting transforms; kinematic traffic moves with MovePosition.
TEST_P(PhysicsMoves, FromCodeTakeEffectAtTheNextStep) {
    const MoveCase& c = GetParam();
    GameObject* box = Box("Box", {0, 10, 0}, {1, 1, 1}, 2);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetIsKinematic(c.kinematic);
    // Ten steps of falling for the dynamic body; a kinematic one stays at its start, from which
    // the expected MovePosition velocity is worked out.
    Frames(10);
    Vector3 target{5, 20, 0};
    if (c.movePosition)
        rb->MovePosition(target);
    else
        box->transform().SetPosition(target);
    Frames(1);
    Vector3 v = rb->velocity();
    ExpectNear(v, c.velocityAfter, 1e-3f);
    // A dynamic body lands where it was put and then moves one step with its velocity.
    ExpectNear(box->transform().position(), c.kinematic ? target : target + v * 0.02f, 1e-4f);
}

// Ten steps before the move and one after it, each adding 9.81 x 0.02 m/s: about -2.16 m/s in all.
const float kFallAfter11 = -9.81f * 0.02f * 11;
// In the last row the box goes from (0, 10, 0) to (5, 20, 0) within one step of 0.02 s, which
// makes 250 m/s along x and 500 m/s along y.
const MoveCase kMoves[] = {
    {"TeleportKeepsAFallingBodysVelocity", false, false, {0, kFallAfter11, 0}},
    {"TeleportOfAKinematicBodyGivesNoVelocity", true, false, {0, 0, 0}},
    {"MovePositionCarriesAKinematicBodyOverTheStep", true, true, {5 / 0.02f, 10 / 0.02f, 0}},
};

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsMoves, ::testing::ValuesIn(kMoves),
                         [](const auto& info) { return std::string(info.param.name); });

struct ToggleCase {
    const char* name;
    // 0 switches the body back, or leaves it kinematic, with no step in between.
    int kinematicSteps;
    bool backToDynamic;
};

class PhysicsKinematicToggle : public PhysicsTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(PhysicsKinematicToggle, AtRestCausesNoJolt) {
    const ToggleCase& c = GetParam();
    Ground();
    GameObject* box = Box("Box", {0, 0.5f, 0}, {1, 1, 1}, 5);
    auto* rb = box->GetComponent<Rigidbody>();
    Frames(150);
    // Measured after settling, since the resting height may differ slightly from the ideal 0.5 m.
    Vector3 rest = box->transform().position();
    Quaternion restRotation = box->transform().rotation();

    rb->SetIsKinematic(true);
    Frames(c.kinematicSteps);
    if (c.backToDynamic) rb->SetIsKinematic(false);
    // Keeps the largest values over 50 steps, so a brief jolt counts even if the box comes back to
    // its place.
    float drift = 0, speed = 0;
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        drift = std::max(drift, Vector3::Distance(box->transform().position(), rest));
        speed = std::max(speed, rb->velocity().Length());
    }
    EXPECT_LT(drift, 1e-3f);
    EXPECT_LT(speed, 1e-2f);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), restRotation), 0.1f);

    // Its mass is back (or not) as it should be.
    rb->AddForce({2.5f, 0, 0}, ForceMode::Impulse);
    // An impulse of 2.5 N s on 5 kg gives 0.5 m/s, readable at once without a step. A kinematic
    // body must not react to it.
    EXPECT_NEAR(rb->velocity().x, c.backToDynamic ? 0.5f : 0.0f, 1e-4f);
}

const ToggleCase kToggles[] = {
    {"OnAndOffBeforeAStep", 0, true},
    {"KinematicForTenSteps", 10, true},
    {"StaysKinematic", 0, false},
};

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsKinematicToggle, ::testing::ValuesIn(kToggles),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ABoxOnAHeightfieldComesToRestOnThePlateauUnderIt) {
    // 9 x 7 samples 2.5 m apart; a flat plateau at 3 m over samples x 3..5, z 2..4, rough
    // ground elsewhere. The grid's corner is placed off the world origin.
    const int w = 9, d = 7;
    std::vector<float> heights;
    // Rows run along z with x changing fastest, so sample (x, z) sits at index z * w + x; sample
    // (4, 3) is number 31.
    for (int z = 0; z < d; ++z)
        for (int x = 0; x < w; ++x)
            heights.push_back(x >= 3 && x <= 5 && z >= 2 && z <= 4 ? 3.0f : 0.5f * float((x + 2 * z) % 3));
    GameObject* ground = engine->CreateObject("Terrain");
    ground->transform().SetPosition({-10, 0.5f, -6});
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->SetCellSize(2.5f);
    terrain->SetHeights(w, d, heights);

    // Above sample (4, 3): world x = -10 + 4 x 2.5, z = -6 + 3 x 2.5.
    GameObject* box = Box("Box", {0, 6, 1.5f}, {1, 1, 1}, 5);
    Frames(150);
    // Height is the terrain's own 0.5 m, the plateau's 3 m and half the box. Elsewhere the samples
    // are at most 1 m, so swapped axes or an ignored offset would leave the box lower or tilted.
    ExpectNear(box->transform().position(), {0, 0.5f + 3 + 0.5f, 1.5f}, 0.01f);
    EXPECT_LT(Quaternion::Angle(box->transform().rotation(), Quaternion::Identity()), 0.5f);
}

class PhysicsContinuous : public PhysicsTest, public ::testing::WithParamInterface<int> {};

// A heightfield has no thickness: without continuous collision almost every one of these goes
// through.
TEST_P(PhysicsContinuous, ASmallBoxAt25MetresASecondDoesNotPassThroughAHeightfield) {
    GameObject* ground = engine->CreateObject("Terrain");
    ground->transform().SetPosition({-10, 0, -10});
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->SetCellSize(2);
    terrain->SetHeights(11, 11, std::vector<float>(121, 0.0f));
    // At 25 m/s the box travels 0.5 m per step, more than its own 0.28 m. The parameter raises the
    // start from 5 m to 5.95 m in steps of 0.05 m, so the surface is met at different points
    // within a step.
    GameObject* box = Box("Cargo", {0.3f, 5 + 0.05f * float(GetParam()), 0.7f}, {0.28f, 0.28f, 0.28f}, 12);
    auto* rb = box->GetComponent<Rigidbody>();
    rb->SetContinuousCollision(true);
    rb->SetVelocity({0, -25, 0});
    Frames(50);
    // Half the box's height. A box that got through would be far below zero by now, as the surface
    // is reached after about 0.2 s.
    EXPECT_NEAR(box->transform().position().y, 0.14f, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsContinuous, ::testing::Range(0, 20));

struct HitchCase {
    const char* name;
    Vector3 torque; // N m about world axes
    int axis;       // 0 pitch, 1 yaw, 2 roll
    float limit;    // degrees
};

class PhysicsHitch : public PhysicsTest, public ::testing::WithParamInterface<HitchCase> {};

TEST_P(PhysicsHitch, HoldsTheTrailerAtTheAngleLimitsAndKeepsTheCouplingTogether) {
    const HitchCase& c = GetParam();
    GameObject* bike = Box("Bike", {0, 5, 0}, {1, 0.8f, 2}, 320);
    // A kinematic bike stays put whatever the joint pulls, which gives the coupling a fixed place
    // in the world to be measured against.
    bike->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* trailer = Box("Trailer", {0, 5, -2.5f}, {1.2f, 0.4f, 2}, 90);
    auto* rb = trailer->GetComponent<Rigidbody>();
    // Without gravity the applied torque is the only thing that turns the trailer.
    rb->SetUseGravity(false);
    auto* hitch = trailer->AddComponent<ConfigurableJoint>();
    hitch->connectedBody = bike->GetComponent<Rigidbody>();
    // In the trailer's local space: from its centre at z = -2.5 this is the world point z = -1.25,
    // midway between the two centres.
    hitch->anchor = {0, 0, 1.25f};
    hitch->angularLimitLow = {-35, -75, -30};
    hitch->angularLimitHigh = {35, 75, 30};

    float reached = 0, gap = 0;
    for (int i = 0; i < 100; ++i) {
        rb->AddTorque(c.torque);
        Frames(1);
        Vector3 e = trailer->transform().eulerAngles();
        float angles[3] = {Signed(e.x), Signed(e.y), Signed(e.z)};
        // Keeps the peak over all steps, so a short overshoot past the limit is caught too. For
        // the yaw case it must end up between 70 and 78 degrees.
        reached = std::max(reached, std::fabs(angles[c.axis]));
        gap = std::max(gap,
                       Vector3::Distance(trailer->transform().TransformPoint(hitch->anchor), {0, 5, -1.25f}));
    }
    EXPECT_GT(reached, c.limit - 5) << "the torque drives it to the limit";
    EXPECT_LT(reached, c.limit + 3);
    EXPECT_LT(gap, 0.01f);
}

const HitchCase kHitches[] = {
    {"Pitch", {2000, 0, 0}, 0, 35},
    {"Yaw", {0, 1500, 0}, 1, 75},
    {"Roll", {0, 0, 2000}, 2, 30},
};

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsHitch, ::testing::ValuesIn(kHitches),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
