#include "VehicleFixture.h"

#include "packages/vehicle/VehicleCamera.h"

#include <gtest/gtest.h>

namespace th::test {
namespace {

using vehicle::VehicleCamera;
using vehicle::VehicleController;

class CameraTest : public VehicleTest {
protected:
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
    float behind = -Vector3::Dot(Eye() - Rig().position(), Rig().forward());
    EXPECT_GT(behind, camera->chaseDistance + 0.2f) << "it trails a speeding bike";
    EXPECT_LT(behind, camera->chaseDistance + 3);
    bike->controls() = {0, 1, 0, false};
    for (int i = 0; i < 500 && bike->speedKmh() > 1; ++i)
        Frames(1);
    bike->controls() = {};
    Seconds(3);
    ASSERT_LT(std::fabs(bike->speedKmh()), 0.5f);
    EXPECT_NEAR(-Vector3::Dot(Eye() - Rig().position(), Rig().forward()), camera->chaseDistance, 0.1f);
}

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
    EXPECT_EQ(Eye(), spot) << "it stays where it stands";
    EXPECT_LT(AngleTo(Rig().position() + Vector3::Up() * camera->chaseLookHeight), 0.5f)
        << "and watches the bike";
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
    first.y = 0;
    EXPECT_NEAR(first.Length(), camera->cinematicDistance, 0.01f);
    Seconds(2);
    Vector3 later = Eye() - Rig().position();
    later.y = 0;
    float turned = std::acos(Clamp(Vector3::Dot(first.Normalized(), later.Normalized()), -1, 1)) * kRadToDeg;
    EXPECT_NEAR(turned, camera->cinematicSpeed * 2, 1);
    EXPECT_LT(AngleTo(Rig().position() + Vector3::Up() * camera->chaseLookHeight), 0.5f);
}

TEST_F(CameraTest, TopDownViewLooksStraightDownWithTheHeadingUp) {
    camera->SetCameraMode(5);
    Frames(1);
    EXPECT_NEAR(Eye().y - Rig().position().y, camera->topDownHeight, 1e-3f);
    EXPECT_NEAR(Eye().x, Rig().position().x, 1e-3f);
    EXPECT_LT(Look().y, -0.999f);
    Vector3 heading = Rig().forward();
    heading.y = 0;
    EXPECT_GT(Vector3::Dot(camera->transform().up(), heading.Normalized()), 0.999f);
}

class CameraModeNumbers : public CameraTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(CameraModeNumbers, OutsideZeroToFiveSelectTheChase) {
    camera->SetCameraMode(5);
    camera->SetCameraMode(GetParam().first);
    EXPECT_EQ(camera->cameraMode(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(, CameraModeNumbers,
                         ::testing::Values(std::pair{0, 0}, std::pair{1, 1}, std::pair{4, 4}, std::pair{5, 5},
                                           std::pair{6, 0}, std::pair{-1, 0}, std::pair{100, 0}));

} // namespace
} // namespace th::test
