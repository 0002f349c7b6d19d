// The rider on the shipped bikes: hands and feet pinned to the rig, with and without hints, the
// ragdoll and the reset, and bikes that lack a piece of the rig.

#include "GameFixture.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/DriverPoseControl.h"
#include "packages/vehicle/VehicleController.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>

namespace th::test {
namespace {

using nlohmann::json;

struct Limb {
    const char* bone;   // under Rider/Hips
    const char* target; // under the steering wheel (hands) or the bike's root (feet)
    bool onBars;
};
// Each hand and foot and its target, after the rider's Start moved the pivots.
const Limb kLimbs[] = {
    {"Chest/RightUpperArm/RightLowerArm/RightHand", "RightHandPivot/RightHandTarget", true},
    {"Chest/LeftUpperArm/LeftLowerArm/LeftHand", "LeftHandPivot/LeftHandTarget", true},
    {"RightUpperLeg/RightLowerLeg/RightFoot", "RightFootPivot/RightFootTarget", false},
    {"LeftUpperLeg/LeftLowerLeg/LeftFoot", "LeftFootPivot/LeftFootTarget", false},
};

void EraseChild(json& node, const std::string& name) {
    auto& children = node["children"];
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i].value("name", "") == name) children.erase(i--);
}

class DriverPoseTest : public GameTest {
public:
    DriverPoseTest() {
        for (const char* name : {"QuadBike_0", "Trailer", "Rider", "DriverIK"})
            prefabs[name] = Shipped(name);
    }

    static json Shipped(const std::string& name) {
        std::ifstream in(ShippedContent() + "/resources/QuadBikes/" + name + ".json");
        return json::parse(in);
    }
    // Writes the (possibly edited) prefabs and opens a flat world with the bike on it.
    void Open() {
        std::filesystem::create_directories(content / "resources/QuadBikes");
        for (auto& [name, prefab] : prefabs)
            std::ofstream(content / "resources/QuadBikes" / (name + ".json")) << prefab.dump();
        WriteScene("Ride", R"({"objects": [
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [600, 1, 600]}]},
            {"prefab": "QuadBikes/QuadBike_0", "position": [0, 0.05, 0]}]})");
        ASSERT_TRUE(engine().OpenScene("Ride"));
        bikeRoot = &engine().activeScene().Find("QuadBike_0")->transform();
        rider = Find<DriverPoseControl>("QuadBike_0/Rider");
        bike = Find<vehicle::VehicleController>("QuadBike_0");
        if (bike) bike->humanInput = false;
    }
    Transform& RiderBone(const std::string& path) { return *rider->transform().Find("Hips/" + path); }
    Transform& Target(const Limb& limb) {
        return *(limb.onBars ? bike->steeringWheel.Get() : bikeRoot)->Find(limb.target);
    }
    Transform& HipsBone() { return *rider->transform().Find("Hips"); }
    Vector3 Hips() { return HipsBone().position(); }
    // The largest distance of a hand or foot from its target (metres) and of its rotation (degrees).
    std::pair<float, float> PinError() {
        float distance = 0, angle = 0;
        for (const Limb& l : kLimbs) {
            Transform &end = RiderBone(l.bone), &target = Target(l);
            distance = std::max(distance, Vector3::Distance(end.position(), target.position()));
            angle = std::max(angle, Quaternion::Angle(end.rotation(), target.rotation()));
        }
        return {distance, angle};
    }
    void ExpectPinned(const char* when) {
        auto [distance, angle] = PinError();
        EXPECT_LT(distance, 1e-3f) << when;
        EXPECT_LT(angle, 0.1f) << when;
    }
    // Whether every collider is a trigger and every body kinematic (true), or none (false).
    void ExpectAnimatedBodies(bool animated) {
        for (Collider* c : rider->gameObject().GetComponentsInChildren<Collider>())
            EXPECT_EQ(c->isTrigger(), animated) << c->gameObject().name();
        for (Rigidbody* b : rider->gameObject().GetComponentsInChildren<Rigidbody>())
            EXPECT_EQ(b->isKinematic(), animated) << b->gameObject().name();
    }
    void Drive(double seconds, float throttle = 0.6f, float steer = 0) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            bike->controls().throttle = throttle;
            bike->controls().steer = steer;
            Step();
        }
    }

    std::map<std::string, json> prefabs;
    Transform* bikeRoot = nullptr;
    vehicle::VehicleController* bike = nullptr;
    DriverPoseControl* rider = nullptr;
};

TEST_F(DriverPoseTest, HandsAndFeetStayOnTheGripsAndPegsAndTurnWithTheBars) {
    LogCapture log;
    Open();
    ASSERT_TRUE(rider);
    Step(10);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_TRUE(rider->enabled());
    EXPECT_TRUE(DriverPoseControl::instance == Ref<DriverPoseControl>(rider));
    EXPECT_TRUE(bike->steeringWheel->Find("RightHandPivot"));
    EXPECT_TRUE(bike->steeringWheel->Find("LeftHandPivot"));
    EXPECT_TRUE(bikeRoot->Find("LeftFootPivot"));
    EXPECT_FALSE(bikeRoot->Find("DriverIK/LeftFootPivot"));
    ExpectPinned("seated");

    // Full lock turns the bars; the grips move with them and the hands are on them in the same frame.
    Vector3 grip = bikeRoot->InverseTransformPoint(Target(kLimbs[1]).position());
    Drive(1, 0.3f, 1);
    Vector3 turned = bikeRoot->InverseTransformPoint(Target(kLimbs[1]).position());
    EXPECT_GT(Vector3::Distance(grip, turned), 0.05f);
    ExpectPinned("steering");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(DriverPoseTest, WithoutHintObjectsHandsAndFeetStillFollow) {
    for (const char* hint : {"RightElbow", "LeftElbow", "LeftKnee", "RightKnee"})
        EraseChild(prefabs["DriverIK"], hint);
    LogCapture log;
    Open();
    Step(10);
    EXPECT_FALSE(rider->leftElbow || rider->rightElbow || rider->leftKnee || rider->rightKnee);
    EXPECT_TRUE(rider->enabled());
    ExpectPinned("seated without hints");
    Drive(1, 0.3f, -1);
    ExpectPinned("steering without hints");
    // Elbows still bend outward and knees forward, as the seated pose has them.
    Transform& bikeRoot = bike->transform();
    EXPECT_LT(bikeRoot.InverseTransformPoint(RiderBone("Chest/LeftUpperArm/LeftLowerArm").position()).x,
              -0.2f);
    EXPECT_GT(bikeRoot.InverseTransformPoint(RiderBone("RightUpperLeg/RightLowerLeg").position()).z, 0.1f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(DriverPoseTest, RagdollThenResetPutsTheRiderBackAtItsLoadTimePlace) {
    Open();
    Step(10);
    Transform* seat = rider->transform().parent();
    Vector3 place = rider->transform().localPosition();
    EXPECT_EQ(rider->parent.Get(), seat);
    EXPECT_EQ(rider->position, place);

    rider->ActivateRagDoll(false);
    EXPECT_EQ(rider->transform().parent(), nullptr);
    EXPECT_FALSE(rider->enabled());
    EXPECT_FALSE(rider->animator->enabled());
    ExpectAnimatedBodies(false);
    // The bike is driven away; the rider, a heap of bodies now, slumps and falls where it was.
    Vector3 hipsBefore = Hips();
    Drive(3);
    EXPECT_GT(Vector3::Distance(Hips(), hipsBefore), 0.05f) << "the bodies move under physics";
    EXPECT_GT(PinError().first, 0.1f) << "hands and feet are no longer pinned";

    rider->ResetDriver();
    EXPECT_EQ(rider->transform().parent(), seat);
    EXPECT_EQ(rider->transform().localPosition(), place);
    EXPECT_EQ(rider->transform().localRotation(), Quaternion::Identity());
    EXPECT_TRUE(rider->enabled());
    EXPECT_TRUE(rider->animator->enabled());
    ExpectAnimatedBodies(true);
    Step();
    ExpectPinned("after the reset");
    Drive(1, 0.3f, 1);
    ExpectPinned("riding on after the reset");
    // Animated again but off the bike: still off until a reset.
    rider->ActivateRagDoll(true);
    EXPECT_EQ(rider->transform().parent(), nullptr);
    EXPECT_TRUE(rider->enabled());
}

TEST_F(DriverPoseTest, ARagdollLeavesAMovingBikeWithItsSpeedAndIsThrownOffInATurn) {
    Open();
    Drive(4);
    Vector3 bikeVelocity = bike->rigidbody()->velocity();
    ASSERT_GT(bikeVelocity.Length(), 3.0f);
    rider->ActivateRagDoll(false);
    Step();
    Vector3 hipsVelocity = HipsBone().gameObject().GetComponent<Rigidbody>()->velocity();
    EXPECT_LT(Vector3::Distance(hipsVelocity, bikeVelocity), 1.5f) << "the rider keeps the bike's motion";
    // Nothing holds it on the seat but friction: a hard turn throws it off, onto the ground, and
    // the bike drives on without it.
    Drive(3, 1, 1);
    EXPECT_GT(Vector3::Distance(bike->transform().position(), Hips()), 4.0f);
    EXPECT_LT(Hips().y, 0.4f);
}

struct MissingPiece {
    const char* name;
    std::function<void(std::map<std::string, json>&)> edit;
    const char* warning;
};

class DriverPoseMissingPieceTest : public DriverPoseTest,
                                   public ::testing::WithParamInterface<MissingPiece> {};

TEST_P(DriverPoseMissingPieceTest, TheRiderWarnsAndStaysUnpinned) {
    GetParam().edit(prefabs);
    LogCapture log;
    Open();
    ASSERT_TRUE(rider);
    Step(5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, std::string("DriverPoseControl on \"Rider\": ") +
                                                    GetParam().warning +
                                                    "; the rider's hands and feet are not pinned"))
        << (log.Lines().empty() ? "no lines" : log.Lines().front().text);
    EXPECT_FALSE(rider->enabled());
    // The hands stay in the seated pose the prefab gives them: they do not follow the turned
    // bars (pinned, they would move by several centimetres). A reset does not switch it on.
    Transform& hand = RiderBone(kLimbs[0].bone);
    Vector3 seated = rider->transform().InverseTransformPoint(hand.position());
    if (bike) {
        Drive(1, 0.3f, 1);
        EXPECT_GT(Quaternion::Angle(bike->steeringWheel->localRotation(), {}), 10);
    }
    EXPECT_LT(Vector3::Distance(rider->transform().InverseTransformPoint(hand.position()), seated), 1e-3f);
    rider->ResetDriver();
    EXPECT_FALSE(rider->enabled());
    Step(2);
}

INSTANTIATE_TEST_SUITE_P(
    Rig, DriverPoseMissingPieceTest,
    ::testing::Values(
        MissingPiece{"NoDriverIK", [](auto& p) { EraseChild(p["QuadBike_0"], "DriverIK"); },
                     "\"QuadBike_0\" has no child \"DriverIK\""},
        MissingPiece{"NoFootPivot", [](auto& p) { EraseChild(p["DriverIK"], "LeftFootPivot"); },
                     "\"DriverIK\" has no child \"LeftFootPivot\""},
        MissingPiece{"PivotWithoutTarget",
                     [](auto& p) { EraseChild(p["DriverIK"]["children"][1], "LeftHandTarget"); },
                     "\"LeftHandPivot\" has no target child"},
        MissingPiece{"NoAnimator", [](auto& p) { p["Rider"]["components"].erase(0); }, "no Animator on it"},
        MissingPiece{"NoVehicleController",
                     [](auto& p) {
                         auto& components = p["QuadBike_0"]["components"];
                         for (size_t i = 0; i < components.size(); ++i)
                             if (components[i]["type"] == "VehicleController") components.erase(i--);
                     },
                     "no vehicle controller on it or above it"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
