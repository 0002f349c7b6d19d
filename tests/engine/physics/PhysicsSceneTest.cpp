// Physics across whole scenes: bodies from scene files, scene switches, and determinism.

#include "PhysicsFixture.h"

#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <gmock/gmock.h>

#include <bit>
#include <cmath>

namespace th::test {
namespace {

using ::testing::Contains;

// The ball's joint anchor is -1.5 m along x in its own space, so from x = 4.5 it meets the post at
// (3, 5, 0). The kinematic post holds still while the ball swings on a circle of 1.5 m around it.
TEST_F(PhysicsTest, BodiesCollidersTriggersAndJointsComeFromASceneFile) {
    // The 25 heights fill 5 x 5 samples. Four cells of 5 m between five samples make 20 m, which
    // the terrain's position of -10 centres on the origin.
    std::string flat = R"({"width": 5, "depth": 5, "heights": [)";
    for (int i = 0; i < 25; ++i)
        flat += i ? ", 0" : "0";
    WriteFile("heightmaps/Flat.json", flat + "]}");
    WriteScene("Yard", R"({"objects": [
        {"name": "Terrain", "position": [-10, 0, -10],
         "components": [{"type": "TerrainCollider", "heightmap": "Flat", "cellSize": 5}]},
        {"name": "Zone", "position": [0, 0.5, 0],
         "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 1, 6]}, {"type": "ContactProbe"}]},
        {"name": "Crate", "position": [0, 3, 0],
         "components": [{"type": "Rigidbody", "mass": 12, "drag": 0.1, "angularDrag": 0.2},
                        {"type": "BoxCollider", "size": [1, 0.5, 1], "center": [0, 0.25, 0], "friction": 0.8}],
         "children": [{"name": "Lid", "position": [0, 0.6, 0],
                       "components": [{"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 0}]}]},
        {"name": "Post", "position": [3, 5, 0],
         "components": [{"type": "Rigidbody", "isKinematic": true},
                        {"type": "CylinderCollider", "radius": 0.1, "height": 1}]},
        {"name": "Ball", "position": [4.5, 5, 0],
         "components": [{"type": "Rigidbody", "mass": 2}, {"type": "SphereCollider", "radius": 0.3},
                        {"type": "ConfigurableJoint", "connectedBody": "Post", "anchor": [-1.5, 0, 0],
                         "angularLimitLow": [1, 1, 1], "angularLimitHigh": [-1, -1, -1]}]}
    ]})");
    ASSERT_TRUE(engine->OpenScene("Yard"));
    Scene& scene = engine->activeScene();
    GameObject* crate = scene.Find("Crate");
    auto* rb = crate->GetComponent<Rigidbody>();
    EXPECT_EQ(rb->mass(), 12);
    // The drag is parsed from decimal text and has no exact binary form, hence the float
    // comparison; 12 is exact.
    EXPECT_FLOAT_EQ(rb->drag(), 0.1f);
    // The lid has no Rigidbody of its own, so its collider must belong to the crate's body as a
    // second shape.
    EXPECT_EQ(scene.Find("Crate/Lid")->GetComponent<Collider>()->attachedRigidbody(), rb);

    // Starts above the ball's first height of 5, so the first frame already replaces it.
    float lowest = 10;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        lowest = std::min(lowest, scene.Find("Ball")->transform().position().y);
        // Checked after every step, not just at the end, so a joint that stretches briefly during
        // the swing fails too.
        EXPECT_NEAR(Vector3::Distance(scene.Find("Ball")->transform().position(), {3, 5, 0}), 1.5f, 0.02f);
    }
    // The crate's box spans its object's y .. y + 0.5, so it rests with its origin on the terrain.
    EXPECT_NEAR(crate->transform().position().y, 0, 0.01f);
    // The lowest point of the circle is 5 - 1.5 = 3.5, so the ball has to come almost straight
    // under the post.
    EXPECT_LT(lowest, 3.6f) << "the ball swings down on its joint";
    // The zone spans y = 0 to 1 and the crate starts at 3, so the crate enters by falling and does
    // not begin inside.
    EXPECT_THAT(TakeTrace(), Contains("Zone.TriggerEnter:Crate"));
}

TEST_F(PhysicsTest, ASceneSwitchKeepsBodiesThatSurviveLoadsAndDropsTheRest) {
    WriteScene("Empty", R"({"objects": []})");
    GameObject* keeper = Box("Keeper", {0, 100, 0}, {1, 1, 1}, 1);
    DontDestroyOnLoad(keeper);
    Box("Local", {5, 100, 0}, {1, 1, 1}, 1);
    Frames(10);
    engine->LoadScene("Empty");
    Frames(11);
    // 21 steps of free fall, without a break at the switch.
    EXPECT_NEAR(keeper->GetComponent<Rigidbody>()->velocity().y, -9.81f * 0.02f * 21, 1e-3f);
    EXPECT_EQ(engine->activeScene().Find("Local"), nullptr);
    RaycastHit hit;
    // The keeper has fallen about 0.9 m from y = 100, well within both rays' reach, but it is only
    // 1 m wide. The ray at x = 5 can therefore hit nothing but a collider left over from Local.
    EXPECT_FALSE(Physics::Raycast({5, 200, 0}, {0, -1, 0}, 500, hit));
    EXPECT_TRUE(Physics::Raycast({0, 200, 0}, {0, -1, 0}, 500, hit));
}

// A bike, a hitched trailer with loose cargo and a ball on rough terrain, driven by a fixed
// script; returns a hash of every body's pose, bit for bit.
uint64_t RunScript(int frames) {
    // Each run builds its own engine and physics system, so no body or contact of an earlier run
    // can reach this one.
    Engine engine;
    PhysicsSystem physics;
    engine.AddSystem(&physics);
    std::vector<GameObject*> bodies;
    // Adds to `bodies` in creation order, which is also the order of the hash, so it has to be the
    // same in each run. A mass of 0 would leave out the Rigidbody and make a static box.
    auto box = [&](const char* name, Vector3 at, Vector3 size, float mass) {
        GameObject* go = engine.CreateObject(name);
        go->transform().SetPosition(at);
        go->AddComponent<BoxCollider>()->SetSize(size);
        if (mass > 0) go->AddComponent<Rigidbody>()->SetMass(mass);
        bodies.push_back(go);
        return go;
    };
    const int n = 33;
    std::vector<float> heights;
    // Row by row, x fastest. The 33 samples 2 m apart span 64 m, from -32 to 32, with bumps of up
    // to 0.4 m.
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            heights.push_back(0.4f * std::sin(0.5f * float(x)) * std::cos(0.3f * float(z)));
    GameObject* ground = engine.CreateObject("Terrain");
    ground->transform().SetPosition({-32, 0, -32});
    auto* terrain = ground->AddComponent<TerrainCollider>();
    terrain->SetCellSize(2);
    terrain->SetHeights(n, n, heights);

    GameObject* bike = box("Bike", {0, 1.2f, 0}, {1, 0.8f, 2}, 320);
    bike->GetComponent<Rigidbody>()->SetCanSleep(false);
    GameObject* trailer = box("Trailer", {0, 1.0f, -2.6f}, {1.2f, 0.1f, 1.6f}, 90);
    // The rails have no Rigidbody, so they are further colliders of the trailer along its sides.
    // They are not hashed, as they move with it.
    for (float x : {-0.6f, 0.6f}) {
        GameObject* rail = engine.CreateObject("Rail", &trailer->transform());
        rail->transform().SetLocalPosition({x, 0.1f, 0});
        rail->AddComponent<BoxCollider>()->SetSize({0.05f, 0.2f, 1.6f});
    }
    auto* hitch = trailer->AddComponent<ConfigurableJoint>();
    hitch->connectedBody = bike->GetComponent<Rigidbody>();
    // In the trailer's space; in the world it starts at (0, 1.1, -1.5), half a metre behind the
    // bike's rear face.
    hitch->anchor = {0, 0.1f, 1.1f};
    hitch->angularLimitLow = {-35, -75, -30};
    hitch->angularLimitHigh = {35, 75, 30};
    // Each box sits 0.3 m higher and 0.15 m further to the side than the last, a leaning pile that
    // tumbles and gives the solver many changing contacts.
    for (int i = 0; i < 5; ++i)
        box("Cargo", {-0.3f + 0.15f * float(i), 1.3f + 0.3f * float(i), -2.6f}, {0.3f, 0.3f, 0.3f}, 12);
    GameObject* ball = engine.CreateObject("Ball");
    ball->transform().SetPosition({3, 4, 3});
    ball->AddComponent<SphereCollider>()->SetRadius(0.4f);
    ball->AddComponent<Rigidbody>()->SetMass(3);
    bodies.push_back(ball);

    for (int i = 0; i < frames; ++i) {
        auto* rb = bike->GetComponent<Rigidbody>();
        rb->AddRelativeForce({0, 0, 2500});
        // The steering depends on the step's index alone, with no clock or random number, so both
        // runs get identical input.
        rb->AddTorque({0, 400 * std::sin(0.05f * float(i)), 0});
        engine.Step(0.02);
    }
    uint64_t h = 14695981039346656037ull;
    // Mixes in the raw bits, so a difference in the last place of a float changes the hash, where
    // a comparison with a tolerance would pass it.
    auto mix = [&](float f) { h = (h ^ std::bit_cast<uint32_t>(f)) * 1099511628211ull; };
    for (GameObject* go : bodies) {
        Vector3 p = go->transform().position();
        Quaternion q = go->transform().rotation();
        for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            mix(f);
    }
    return h;
}

TEST(PhysicsDeterminism, TheSameScriptGivesTheSamePosesBitForBit) {
    uint64_t first = RunScript(300);
    EXPECT_EQ(RunScript(300), first);
    // With no steps the hash is that of the starting poses; a match would mean the equality above
    // proves nothing.
    EXPECT_NE(RunScript(0), first) << "the script moves things";
}

} // namespace
} // namespace th::test
