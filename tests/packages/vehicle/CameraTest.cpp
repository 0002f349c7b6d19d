/*
 * Checks where the vehicle camera stands and looks in its modes 0 to 5: chase, first person,
 * wheel, fixed, cinematic and top down. The fixture parks one bike on flat ground and lets the
 * camera settle; a test then picks a mode, sets the bike's controls, steps frames and compares the
 * camera's transform with the camera's own tuning fields. Controls stay in force until a test
 * overwrites them. Further cases put obstacles in the way of the chase view, or swap the bike for
 * a scripted runner to compare two frame rates.
 */
#include "VehicleFixture.h"

#include "engine/core/Time.h"
#include "packages/vehicle/VehicleCamera.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace th::test {
namespace {

using vehicle::VehicleCamera;
using vehicle::VehicleController;

class CameraTest : public VehicleTest {
protected:
    // The yaw of 30 degrees keeps the bike off the world axes, so a camera placed behind along
    // world Z instead of the bike's forward would fail. The camera is given no target here.
    CameraTest() {
        Flat();
        bike = Bike(0, {0, 0.05f, -100}, 30);
        camera = engine->CreateObject("Camera")->AddComponent<VehicleCamera>();
        Settle();
    }
    Vector3 Eye() const { return camera->transform().position(); }
    Vector3 Look() const { return camera->transform().forward(); }
    Transform& Rig() const { return bike->transform(); }
    // Degrees between the camera's view and the direction to a point.
    float AngleTo(Vector3 point) const {
        Vector3 to = (point - Eye()).Normalized();
        // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN
        // and the comparison in the test would fail; the clamp prevents that.
        return std::acos(Clamp(Vector3::Dot(to, Look()), -1, 1)) * kRadToDeg;
    }
    VehicleController* bike;
    VehicleCamera* camera;
};

TEST_F(CameraTest, FollowsTheFirstVehicleWithoutATarget) {
    EXPECT_EQ(camera->followed(), &Rig());
    EXPECT_EQ(camera->cameraMode(), 0);
}

TEST_F(CameraTest, ChaseViewSitsBehindAndAboveAndFollowsWithALag) {
    Vector3 offset = Eye() - Rig().position();
    EXPECT_NEAR(Vector3::Dot(offset, Rig().forward()), -camera->chaseDistance, 0.1f);
    EXPECT_NEAR(offset.y, camera->chaseHeight, 0.1f);
    EXPECT_LT(AngleTo(Rig().position() + Vector3::Up() * camera->chaseLookHeight), 0.5f);

    bike->controls().throttle = 1;
    Seconds(3);
    // Negated so that metres behind the bike come out positive.
    float behind = -Vector3::Dot(Eye() - Rig().position(), Rig().forward());
    EXPECT_GT(behind, camera->chaseDistance + 0.2f) << "it trails a speeding bike";
    EXPECT_LT(behind, camera->chaseDistance + 3);
    // The values are throttle, brake, steer and handbrake. The loop ends below 1 km/h because a
    // brake held at rest drives the bike backwards; 500 frames of 0.02 s cap the wait at 10 s.
    bike->controls() = {0, 1, 0, false};
    for (int i = 0; i < 500 && bike->speedKmh() > 1; ++i)
        Frames(1);
    bike->controls() = {};
    Seconds(3);
    ASSERT_LT(std::fabs(bike->speedKmh()), 0.5f);
    EXPECT_NEAR(-Vector3::Dot(Eye() - Rig().position(), Rig().forward()), camera->chaseDistance, 0.1f);
}

// One frame after the switch the first person view is already within 1 mm of its place, and the
// wheel view keeps that limit after a second of full throttle, so neither may trail the bike as
// the chase does.
TEST_F(CameraTest, FirstPersonAndWheelViewsRideWithTheBike) {
    camera->SetCameraMode(1);
    Frames(1);
    EXPECT_LT(Vector3::Distance(Eye(), Rig().TransformPoint(camera->firstPersonOffset)), 1e-3f);
    EXPECT_LT(Quaternion::Angle(camera->transform().rotation(), Rig().rotation()), 0.1f);
    camera->SetCameraMode(2);
    bike->controls().throttle = 1;
    Seconds(1);
    EXPECT_LT(Vector3::Distance(Eye(), Rig().TransformPoint(camera->wheelOffset)), 1e-3f);
    EXPECT_LT(Eye().y, 0.6f) << "low by the wheel";
    EXPECT_GT(Vector3::Dot(Look(), Rig().forward()), 0.99f);
}

TEST_F(CameraTest, FixedViewStaysAndWatchesThenMovesAheadWhenLeftBehind) {
    camera->SetCameraMode(3);
    Frames(1);
    Vector3 spot = Eye();
    bike->controls().throttle = 1;
    Seconds(2);
    // Exact equality on purpose: even a slow drift during the two seconds would fail.
    EXPECT_EQ(Eye(), spot) << "it stays where it stands";
    EXPECT_LT(AngleTo(Rig().position() + Vector3::Up() * camera->chaseLookHeight), 0.5f)
        << "and watches the bike";
    // Ten more seconds at full throttle outrun the fixed spot. The maximum is taken on every
    // frame, since the distance at the end alone would miss a camera that moved ahead too late.
    float farthest = 0;
    for (int i = 0; i < 500; ++i) {
        Frames(1);
        farthest = std::max(farthest, Vector3::Distance(Eye(), Rig().position()));
    }
    EXPECT_NE(Eye(), spot);
    EXPECT_LE(farthest, camera->fixedMaxDistance + 0.5f);
}

TEST_F(CameraTest, CinematicViewCirclesTheBike) {
    camera->SetCameraMode(4);
    Frames(1);
    Vector3 first = Eye() - Rig().position();
    // Height is dropped so that both the radius and the angle below are measured in the ground
    // plane.
    first.y = 0;
    EXPECT_NEAR(first.Length(), camera->cinematicDistance, 0.01f);
    Seconds(2);
    Vector3 later = Eye() - Rig().position();
    later.y = 0;
    // acos cannot tell more than 180 degrees, so with two seconds of circling this only works
    // while cinematicSpeed stays below 90 degrees per second.
    float turned = std::acos(Clamp(Vector3::Dot(first.Normalized(), later.Normalized()), -1, 1)) * kRadToDeg;
    EXPECT_NEAR(turned, camera->cinematicSpeed * 2, 1);
    EXPECT_LT(AngleTo(Rig().position() + Vector3::Up() * camera->chaseLookHeight), 0.5f);
}

TEST_F(CameraTest, TopDownViewIsAHighChaseLookingDownOnTheRig) {
    // The look point and the chase position are taken before the mode changes; the bike stands
    // still, so they remain valid for the comparison afterwards.
    Vector3 look = Rig().position() + Vector3::Up() * camera->chaseLookHeight;
    Vector3 chase = Eye();
    camera->SetCameraMode(5);
    Frames(1);
    Vector3 offset = Eye() - Rig().position();
    EXPECT_NEAR(offset.y, camera->topDownHeight, 0.1f);
    EXPECT_NEAR(-Vector3::Dot(offset, Rig().forward()), camera->topDownDistance, 0.1f);
    EXPECT_GT(Eye().y, chase.y + 3) << "higher than the chase view";
    EXPECT_GT(Vector3::Distance(Eye(), look), Vector3::Distance(chase, look) + 2) << "and farther";
    // Look() has unit length, so the arcsine of its downward part is the pitch below the horizon.
    float pitch = std::asin(-Look().y) * kRadToDeg;
    EXPECT_GT(pitch, 35);
    EXPECT_LT(pitch, 50);
    EXPECT_LT(AngleTo(look), 0.5f) << "the rig is in the middle of the picture";
}

// An object placed relative to the bike or its trailer, as a child of it (part of the rig) or on
// its own in the world.
struct Obstacle {
    // Also becomes the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    bool onTrailer; // placed in the trailer's frame rather than the bike's
    bool partOfRig; // parented under that frame
    Vector3 local;  // centre in that frame
    Vector3 size;
    bool trigger;
    // The expected outcome: whether the chase camera has to come in front of it.
    bool blocks;
};
// GoogleTest finds this by the argument's namespace and prints the name on a failure instead of
// the struct's raw bytes.
void PrintTo(const Obstacle& o, std::ostream* os) {
    *os << o.name;
}

class CameraObstacles : public CameraTest, public ::testing::WithParamInterface<Obstacle> {
protected:
    Vector3 LookPoint() const { return Rig().position() + Vector3::Up() * camera->chaseLookHeight; }
    float Reach() const { return Vector3::Distance(Eye(), LookPoint()); }
    // The length of the unobstructed boom: the hypotenuse of the camera's height above the look
    // point and its distance back.
    float FullReach() const {
        return Vector3{0, camera->chaseHeight - camera->chaseLookHeight, camera->chaseDistance}.Length();
    }
    GameObject* Place(const Obstacle& o) {
        Transform& frame = o.onTrailer ? bike->attachedTrailer()->transform() : Rig();
        GameObject* go = engine->CreateObject(o.name, o.partOfRig ? &frame : nullptr);
        // Set in world space after parenting, so a child and a free object end up in the same
        // pose. Sharing the frame's rotation keeps the box's faces square to that frame, which the
        // test relies on to find the front face.
        go->transform().SetPositionAndRotation(frame.TransformPoint(o.local), frame.rotation());
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(o.size);
        box->SetIsTrigger(o.trigger);
        return go;
    }
};

TEST_P(CameraObstacles, OnlyWhatIsNotTheRigPullsTheChaseCameraIn) {
    const Obstacle& o = GetParam();
    ASSERT_NEAR(Reach(), FullReach(), 0.05f) << "the rig alone leaves the boom at full length";
    Place(o);
    Frames(1);
    // These cases are a trigger, a crate parented to the trailer, and a post whose inner face is
    // 1.2 - 0.15 = 1.05 m to the side of the centre line.
    if (!o.blocks) {
        EXPECT_NEAR(Reach(), FullReach(), 0.05f);
        return;
    }
    // Within the one frame after it appeared, the camera is on the bike's side of it, clear by the
    // margin unless that would bring it closer than the minimum.
    Transform& frame = o.onTrailer ? bike->attachedTrailer()->transform() : Rig();
    // The face towards the bike, as forward is +Z: for the wall -4.5 + 0.1 = -4.4, so a camera
    // that stood about 6 m back must now be nearer than 4.4 m.
    float front = o.local.z + o.size.z / 2;
    float z = frame.InverseTransformPoint(Eye()).z;
    EXPECT_GT(z, front);
    if (Reach() > camera->chaseMinDistance + 0.01f) {
        EXPECT_GT(z, front + camera->chaseMargin * 0.8f);
    }
    EXPECT_LT(Reach(), FullReach() - 1);
    EXPECT_GE(Reach(), camera->chaseMinDistance - 1e-3f);
    EXPECT_LT(AngleTo(LookPoint()), 0.5f);
}

// The trailer's bed is about 2 m behind the bike's origin, the chase camera 6 m behind. A crate
// just over the bed is so close that the minimum distance holds the camera short of the margin.
INSTANTIATE_TEST_SUITE_P(
    , CameraObstacles,
    ::testing::Values(
        Obstacle{"WallBehindTheTrailer", false, false, {0, 1.5f, -4.5f}, {6, 5, 0.2f}, false, true},
        Obstacle{"TriggerWall", false, false, {0, 1.5f, -4.5f}, {6, 5, 0.2f}, true, false},
        Obstacle{"PostBesideTheBoom", false, false, {1.2f, 1.5f, -4.5f}, {0.3f, 4, 0.3f}, false, false},
        Obstacle{"CrateOnTheTrailer", true, true, {0, 1.3f, 0}, {0.8f, 0.8f, 0.8f}, false, false},
        Obstacle{"SameCrateLeftBehind", true, false, {0, 1.3f, 0}, {0.8f, 0.8f, 0.8f}, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on a parameterised fixture has no parameter, so GetParam() may not be called here
// and the wall is written out.
TEST_F(CameraObstacles, EasesBackOutOverTimeOnceTheWayIsClear) {
    GameObject* wall = Place({"Wall", false, false, {0, 1.5f, -4.5f}, {6, 5, 0.2f}, false, true});
    Frames(1);
    float pulledIn = Reach();
    ASSERT_LT(pulledIn, FullReach() - 1);
    wall->SetActive(false);
    Frames(1);
    // At most half of the way back in the first frame: pulled in to 4 m of a full 6 m, it would
    // have to be under 5 m.
    EXPECT_LT(Reach(), pulledIn + (FullReach() - pulledIn) / 2) << "not in one frame";
    float last = Reach();
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        // Each frame is compared with the one before, with a little slack for rounding, so a boom
        // that overshoots and swings back fails as well.
        EXPECT_GE(Reach(), last - 1e-4f) << "it only goes out";
        last = Reach();
    }
    EXPECT_NEAR(Reach(), FullReach(), 0.05f);
}

// Drives along a road by game time: straight ahead (+Z) for 15 m, a 90 degree bend to the right
// of 15 m radius, then straight on along +X; 10 m/s throughout.
class RoadRunner : public Behaviour {
public:
    static constexpr float kSpeed = 10, kStraight = 15, kRadius = 15;
    float travelled = 0;
    void Update() override {
        // The pose is computed from the total distance alone, so the road is the same at any step
        // length and differences between runs come from the camera.
        travelled += kSpeed * Time::DeltaTime();
        Vector3 at{0, 0, travelled};
        float yaw = 0;
        float arc = kRadius * kPi / 2;
        if (travelled > kStraight) {
            // The angle stops growing at 90 degrees, where the arc of about 23.6 m ends. At 20 m
            // travelled a = 5 / 15 = 0.33 rad, which puts the runner at about x 0.8, z 19.9 with a
            // yaw of 19 degrees.
            float a = std::min(travelled - kStraight, arc) / kRadius;
            at = {kRadius * (1 - std::cos(a)), 0, kStraight + kRadius * std::sin(a)};
            yaw = a;
        }
        // Past 38.6 m only the position is replaced; yaw keeps the full 90 degrees from the block
        // above. After 5 s, at 50 m, x is about 26.4 and z is 30.
        if (travelled > kStraight + arc) at = {kRadius + travelled - kStraight - arc, 0, kStraight + kRadius};
        transform().SetPositionAndRotation(at, Quaternion::Euler({0, yaw * kRadToDeg, 0}));
    }
};

TEST_F(CameraTest, ChasesThroughABendAlongTheSamePathAtAnyFrameRate) {
    // Camera positions each half second of a run at `fps`, checking on every frame that the
    // runner stays in the middle of the picture.
    auto run = [&](int fps) {
        GameObject* go = engine->CreateObject("Runner");
        auto* runner = go->AddComponent<RoadRunner>();
        camera->target = &go->transform();
        // Both runs must start from the same camera state; otherwise the second would begin where
        // the first one ended.
        camera->Snap();
        std::vector<Vector3> path;
        for (int frame = 1; frame <= fps * 5; ++frame) {
            Step(1, 1.0 / fps);
            Vector3 look = go->transform().position() + Vector3::Up() * camera->chaseLookHeight;
            EXPECT_LT(AngleTo(look), 0.5f) << fps << " fps, " << runner->travelled << " m";
            float reach = Vector3::Distance(Eye(), look);
            EXPECT_GT(reach, camera->chaseDistance - 1) << fps << " fps, " << runner->travelled << " m";
            EXPECT_LT(reach, camera->chaseDistance + 3) << fps << " fps, " << runner->travelled << " m";
            // Every 15th frame at 30 fps and every 60th at 120 fps, so both runs give ten
            // positions at the same times. The frame rate has to be even for that.
            if (frame % (fps / 2) == 0) path.push_back(Eye());
        }
        Vector3 view = Look();
        view.y = 0;
        EXPECT_GT(view.Normalized().x, 0.99f) << "round behind the runner out of the bend";
        // Stops this runner from driving on during the next run.
        go->SetActive(false);
        return path;
    };
    std::vector<Vector3> slow = run(30), fast = run(120);
    // An assertion, because the loop below indexes both paths with one counter.
    ASSERT_EQ(slow.size(), fast.size());
    for (size_t i = 0; i < slow.size(); ++i)
        EXPECT_LT(Vector3::Distance(slow[i], fast[i]), 0.25f) << "at " << (i + 1) * 0.5 << " s";
}

class CameraModeNumbers : public CameraTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CameraModeNumbers, OutsideZeroToFiveSelectTheChase) {
    // Starting from mode 5 proves that a result of 0 comes from the call under test and not from
    // the default mode.
    camera->SetCameraMode(5);
    camera->SetCameraMode(GetParam().first);
    EXPECT_EQ(camera->cameraMode(), GetParam().second);
}

// Each pair is the requested mode and the mode expected after it.
INSTANTIATE_TEST_SUITE_P(, CameraModeNumbers,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{4, 4}, std::pair{5, 5},
                                           std::pair{6, 0}, std::pair{-1, 0}, std::pair{100, 0}));

} // namespace
} // namespace th::test
