// Bodies that hardly move against each other: boxes at rest stay at rest (a stack on the
// ground, cargo riding a moving bed, neither jitter nor slide once settled), and a barrel pushed
// a fraction of a millimetre per step is still pushed, not passed through.

#include "PhysicsFixture.h"

#include "engine/physics/CylinderCollider.h"

#include <algorithm>
#include <vector>

namespace th::test {
namespace {

struct RestCase {
    const char* name;
    int boxes;   // stacked, 0.5 m cubes
    float speed; // of the bed along x, m/s; 0: the boxes stand on the ground
    float limit; // metres a box may drift from where it settled over ten seconds
};

class PhysicsResting : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(PhysicsResting, SettledBoxesHoldTheirPlace) {
    const RestCase& c = GetParam();
    Transform* bed = nullptr;
    Rigidbody* bedBody = nullptr;
    if (c.speed > 0) {
        // A trailer bed: kinematic, carried forward by MovePosition every step.
        GameObject* b = Box("Bed", {0, 0.5f, 0}, {2.4f, 0.2f, 1.4f}, 90);
        b->GetComponent<BoxCollider>()->SetFriction(0.8f);
        bedBody = b->GetComponent<Rigidbody>();
        bedBody->SetIsKinematic(true);
        bed = &b->transform();
    } else {
        Ground();
    }
    float floor = bed ? 0.6f : 0.0f;
    std::vector<GameObject*> boxes;
    for (int i = 0; i < c.boxes; ++i) {
        GameObject* box = Box("Box" + std::to_string(i), {0.3f, floor + 0.25f + 0.5f * float(i) + 0.002f, 0},
                              {0.5f, 0.5f, 0.5f}, 12);
        box->GetComponent<Rigidbody>()->SetVelocity({c.speed, 0, 0});
        boxes.push_back(box);
    }

    float t = 0;
    Vector3 start = bed ? bed->position() : Vector3::Zero();
    auto frame = [&] {
        t += 0.02f;
        if (bedBody) bedBody->MovePosition(start + Vector3{c.speed * t, 0, 0});
        Frames(1);
    };
    // Where each box sits, in the bed's frame when there is one.
    auto place = [&](GameObject* box) {
        Vector3 p = box->transform().position();
        return bed ? bed->InverseTransformPoint(p) : p;
    };
    for (int i = 0; i < 100; ++i)
        frame();
    std::vector<Vector3> settled;
    for (GameObject* box : boxes)
        settled.push_back(place(box));
    float drift = 0;
    for (int i = 0; i < 500; ++i) {
        frame();
        for (size_t b = 0; b < boxes.size(); ++b)
            drift = std::max(drift, (place(boxes[b]) - settled[b]).Length());
    }
    EXPECT_LT(drift, c.limit) << "largest drift of a box from where it settled, metres";
    for (size_t b = 0; b < boxes.size(); ++b)
        EXPECT_GT(place(boxes[b]).y, (bed ? 0.1f : 0.0f) + 0.5f * float(b)) << "box " << b << " fell off";
}

// On the ground a stack falls asleep; on a moving bed a crate creeps about a millimetre a
// second (the friction of a moving contact), while a box that jitters or slides goes metres.
const RestCase kRestCases[] = {
    {"AStackOfThreeOnTheGround", 3, 0, 0.003f},
    {"ACrateOnABedDrivenStraight", 1, 6, 0.02f},
    {"AStackOfTwoOnABedDrivenStraight", 2, 6, 0.02f},
};

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsResting, ::testing::ValuesIn(kRestCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PhysicsCreep : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(PhysicsCreep, APusherSlowerThanAMillimetreAStepMovesTheBarrelAhead) {
    const float perStep = GetParam();
    Ground();
    GameObject* pusher = Box("Pusher", {-0.52f, 0.3f, 0}, {0.5f, 0.6f, 0.5f}, 50);
    auto* push = pusher->GetComponent<Rigidbody>();
    push->SetIsKinematic(true);
    GameObject* barrel = engine->CreateObject("Barrel");
    barrel->transform().SetPosition({0, 0.4f, 0});
    auto* shape = barrel->AddComponent<CylinderCollider>();
    shape->SetRadius(0.25f);
    shape->SetHeight(0.8f);
    barrel->AddComponent<Rigidbody>()->SetMass(10);
    Frames(50);
    float from = barrel->transform().position().x;
    Vector3 start = pusher->transform().position();
    const int steps = 400;
    float deepest = 0;
    for (int i = 1; i <= steps; ++i) {
        push->MovePosition(start + Vector3{perStep * float(i), 0, 0});
        Frames(1);
        float gap = barrel->transform().position().x - 0.25f - (pusher->transform().position().x + 0.25f);
        deepest = std::min(deepest, gap);
    }
    // It started 2 cm ahead of the pusher's face; what is left of the way it moves too.
    EXPECT_GT(barrel->transform().position().x - from, perStep * steps - 0.03f);
    EXPECT_GT(deepest, -0.01f) << "the pusher sank into the barrel, metres";
}

INSTANTIATE_TEST_SUITE_P(Physics, PhysicsCreep, ::testing::Values(0.0002f, 0.0004f, 0.0008f),
                         [](const auto& info) {
                             return "Micrometres" + std::to_string(int(info.param * 1e6f + 0.5f));
                         });

} // namespace
} // namespace th::test
