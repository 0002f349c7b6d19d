// Boxes at rest stay at rest: a stack on the ground, and cargo riding a moving bed, neither
// jitter nor slide once settled.

#include "PhysicsFixture.h"

#include <algorithm>
#include <vector>

namespace th::test {
namespace {

struct RestCase {
    const char* name;
    int boxes;    // stacked, 0.5 m cubes
    float speed;  // of the bed along x, m/s; 0: the boxes stand on the ground
    float limit;  // metres a box may drift from where it settled over ten seconds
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

} // namespace
} // namespace th::test
