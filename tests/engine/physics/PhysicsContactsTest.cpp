// Trigger and collision callbacks: what is reported, to whom, when, and with what.

#include "PhysicsFixture.h"

#include <gmock/gmock.h>

#include <cmath>

namespace th::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Lines = std::vector<std::string>;

// Counts whole-line matches; a line that merely contains the text does not count.
int CountOf(const Lines& lines, const std::string& line) {
    return int(std::count(lines.begin(), lines.end(), line));
}

TEST_F(PhysicsTest, TriggerReportsEnterThenStayEveryStepThenExitForTheOneThatLeaves) {
    Listen(Trigger("Zone", {0, 0, 0}, {4, 4, 4}));
    // A rests inside the zone while B moves out at 5 m/s, 0.1 m per step. The order of creation
    // matters, since the expected lines list A's pair before B's.
    for (auto [name, x, speed] : {std::tuple{"A", -1.0f, 0.0f}, std::tuple{"B", 1.0f, 5.0f}}) {
        GameObject* go = Box(name, {x, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
        go->GetComponent<Rigidbody>()->SetUseGravity(false);
        go->GetComponent<Rigidbody>()->SetVelocity({speed, 0, 0});
        Listen(go);
    }
    // B's far face leaves the zone (x > 2.25) after 12.5 steps; contacts are found from the
    // pose at the start of each step, so step 14 is the first without overlap.
    const Lines both = {"Zone.TriggerStay:A", "A.TriggerStay:Zone", "Zone.TriggerStay:B",
                        "B.TriggerStay:Zone"};
    const Lines onlyA = {"Zone.TriggerStay:A", "A.TriggerStay:Zone"};
    for (int frame = 1; frame <= 20; ++frame) {
        Frames(1);
        Lines expected = frame < 14 ? both : onlyA;
        // Both boxes start inside the zone, so the first step reports the enter alone; stays begin
        // with the second.
        if (frame == 1)
            expected = {"Zone.TriggerEnter:A", "A.TriggerEnter:Zone", "Zone.TriggerEnter:B",
                        "B.TriggerEnter:Zone"};
        if (frame == 14)
            expected = {"Zone.TriggerStay:A", "A.TriggerStay:Zone", "Zone.TriggerExit:B",
                        "B.TriggerExit:Zone"};
        // Compares the frame's complete trace in order, so a missing, repeated or additional
        // callback fails as well.
        EXPECT_EQ(TakeTrace(), expected) << "frame " << frame;
    }
}

// Two box colliders on child objects share the parent's body, so their landing has to count as one
// collision. The probes are disabled to show that callbacks reach them all the same.
TEST_F(PhysicsTest, CompoundLandingIsOneCollisionDeliveredToDisabledBehavioursOnColliderAndBodyObjects) {
    Listen(Ground());
    GameObject* crate = engine->CreateObject("Crate");
    crate->transform().SetPosition({0, 1, 0});
    for (auto [name, x] : {std::pair{"Left", -0.5f}, std::pair{"Right", 0.5f}}) {
        GameObject* half = engine->CreateObject(name, &crate->transform());
        half->transform().SetLocalPosition({x, 0, 0});
        half->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
        Listen(half)->SetEnabled(false);
    }
    // Added to the parent after both children have their colliders, so the body has to take in
    // colliders that already exist.
    crate->AddComponent<Rigidbody>()->SetMass(10);
    Listen(crate)->SetEnabled(false);

    Frames(60);
    Lines trace = TakeTrace();
    EXPECT_EQ(CountOf(trace, "Crate.CollisionEnter:Ground"), 1);
    EXPECT_EQ(CountOf(trace, "Ground.CollisionEnter:Crate"), 1);
    // Only one half may be told of the landing, and the sum leaves open which one.
    EXPECT_EQ(CountOf(trace, "Left.CollisionEnter:Ground") + CountOf(trace, "Right.CollisionEnter:Ground"),
              1);
    EXPECT_EQ(CountOf(trace, "Crate.CollisionExit:Ground"), 0);
    // The probe stores enter, stay and exit alike, so the first entry is the enter.
    const Collision& landing = crate->GetComponent<ContactProbe>()->collisions.front();
    EXPECT_EQ(landing.collider, engine->activeScene().Find("Ground")->GetComponent<Collider>());
    // The ground has a collider but no Rigidbody.
    EXPECT_EQ(landing.rigidbody, nullptr);
    EXPECT_FALSE(landing.contacts.empty());
}

class PhysicsRelativeSpeed : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(PhysicsRelativeSpeed, OfABoxDroppedOnTheGroundIsTheFreeFallSpeed) {
    float h = GetParam();
    Ground();
    // Half the box's height is added so that its underside falls exactly h.
    GameObject* box = Box("Box", {0, h + 0.25f, 0}, {0.5f, 0.5f, 0.5f}, 2);
    ContactProbe* probe = Listen(box);
    // The free-fall time in steps plus ten to spare: for h = 1 that is 0.45 s, 22 steps, so 32 in
    // all.
    Frames(int(std::sqrt(2 * h / 9.81f) / 0.02f) + 10);

    ASSERT_FALSE(probe->collisions.empty());
    const Collision& hit = probe->collisions.front();
    // The speed is sampled once per step: within one step's gain of gravity.
    EXPECT_NEAR(hit.relativeSpeed(), std::sqrt(2 * 9.81f * h), 9.81f * 0.02f);
    EXPECT_GT(hit.relativeVelocity.y, 0) << "the ground comes up at the box";
    ASSERT_FALSE(hit.contacts.empty());
    for (const ContactPoint& p : hit.contacts) {
        EXPECT_GT(p.normal.y, 0.99f) << "normals face the box";
        EXPECT_EQ(p.thisCollider, box->GetComponent<Collider>());
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsRelativeSpeed, ::testing::Values(1.0f, 2.5f));

class PhysicsFastTrigger : public PhysicsTest, public ::testing::WithParamInterface<int> {};

// The box overlaps the trigger only while its centre is within 0.15 m of the origin, a stretch of
// 0.3 m, yet it covers 0.8 m per step. Checking overlaps at step boundaries alone would therefore
// miss many of the 20 phases.
TEST_P(PhysicsFastTrigger, ABoxCrossingAThinTriggerInOneStepAt40MetresASecondIsReported) {
    Listen(Trigger("Finish", {0, 0, 0}, {0.1f, 2, 2}));
    // 20 phases across one step's travel (0.8 m): the box is never inside at a step boundary
    // for most of them.
    float phase = 0.04f * float(GetParam());
    GameObject* box = Box("Box", {-3 - phase, 0, 0}, {0.2f, 0.2f, 0.2f}, 1);
    box->GetComponent<Rigidbody>()->SetUseGravity(false);
    box->GetComponent<Rigidbody>()->SetVelocity({40, 0, 0});
    Listen(box);
    // 15 steps cover 12 m, so from any starting phase the box is well past the trigger and the
    // exit is due too.
    Frames(15);
    Lines trace = TakeTrace();
    EXPECT_EQ(CountOf(trace, "Finish.TriggerEnter:Box"), 1);
    EXPECT_EQ(CountOf(trace, "Box.TriggerEnter:Finish"), 1);
    EXPECT_EQ(CountOf(trace, "Finish.TriggerExit:Box"), 1);
    // With a single enter and a single exit, comparing their positions in the trace is enough to
    // prove the order.
    EXPECT_LT(std::find(trace.begin(), trace.end(), "Finish.TriggerEnter:Box"),
              std::find(trace.begin(), trace.end(), "Finish.TriggerExit:Box"));
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsFastTrigger, ::testing::Range(0, 20));

// A way to take the box out of the world, and the way to bring it back if there is one.
struct LeaveCase {
    const char* name;
    std::function<void(GameObject*)> leave;
    std::function<void(GameObject*)> comeBack; // null: gone for good
};

class PhysicsLeaving : public PhysicsTest, public ::testing::WithParamInterface<LeaveCase> {};

// Our choice, as in the reference engine: a collider that leaves the world ends its pairs
// without an exit callback; coming back is a fresh enter.
TEST_P(PhysicsLeaving, AColliderThatLeavesTheWorldEndsItsPairsWithoutExit) {
    Listen(Trigger("Zone", {0, 0, 0}, {4, 4, 4}));
    GameObject* box = Box("Box", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, 1);
    box->GetComponent<Rigidbody>()->SetUseGravity(false);
    Listen(box);
    Frames(3);
    // Throws away the enter and the stays of the first steps, so that the checks below see only
    // what follows the leaving.
    TakeTrace();

    // Destroy waits for the end of the frame, so the box may still stay for one step.
    GetParam().leave(box);
    for (int frame = 1; frame <= 3; ++frame) {
        Frames(1);
        Lines got = TakeTrace();
        for (const std::string& line : got) {
            EXPECT_EQ(line.find("Exit"), std::string::npos) << line;
        }
        // The first frame may still bring a stay, but no exit; from the second on there must be
        // silence.
        if (frame > 1) {
            EXPECT_THAT(got, IsEmpty());
        }
    }
    if (!GetParam().comeBack) return;
    GetParam().comeBack(box);
    Frames(1);
    // The pair was forgotten when the box left, so its return gives an enter on both sides and not
    // a stay.
    EXPECT_THAT(TakeTrace(), ElementsAre("Zone.TriggerEnter:Box", "Box.TriggerEnter:Zone"));
}

const LeaveCase kLeaveCases[] = {
    {"DisabledCollider", [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(false); },
     [](GameObject* g) { g->GetComponent<Collider>()->SetEnabled(true); }},
    {"InactiveObject", [](GameObject* g) { g->SetActive(false); }, [](GameObject* g) { g->SetActive(true); }},
    {"DestroyedObject", [](GameObject* g) { Destroy(g); }, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsLeaving, ::testing::ValuesIn(kLeaveCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
