// Continuing a failed mission after a video: the wrecked rig is set back on its wheels, at rest,
// on the route where it had got to and facing along it, the trailer straight behind, and the
// fresh cargo stays aboard.

#include "ShippedGameTest.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "game/gameplay/LevelFailedPanel.h"
#include "game/gameplay/RouteFollower.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/Route.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace th::test {
namespace {

// Drives a rig some way along the route, wrecks it, resumes the mission and checks where and how
// the rig stands afterwards. Each case runs the same order: enter the mission, follow the route,
// wreck, note the point reached, resume, settle, measure. The place and direction to compare with
// come from the current route at the distance the GameManager reports as reached. The cases are
// data, so another kind of failure needs a new row and, if the wreck differs, a new branch in
// WreckRig.
enum class Wreck { TippedOver, CargoDropped };

struct Failure {
    int mission;
    float metres; // along the route before the rig is wrecked
    Wreck wreck;
    const char* what;
};

class ResumeTest : public ShippedGameTest {
protected:
    GameManager& Game() { return *GameManager::Manager; }
    vehicle::VehicleController& Bike() { return *Game().player; }
    vehicle::Trailer& Trailer() { return *Bike().attachedTrailer(); }

    void EnterMission(int mission) {
        Prefs::SetString(keys::GameMode, "Day");
        Prefs::SetInt(keys::Mission, mission);
        ASSERT_TRUE(engine().OpenScene("Loading"));
        ASSERT_TRUE(UntilScene("Day", 5));
        Seconds(1.5, 1.0 / 60); // the cargo is loaded and settles
    }
    // Follows the route gently until the bike has got `metres` along it.
    void DriveAlongRoute(float metres) {
        const vehicle::Route& route = *vehicle::Route::Current();
        Bike().humanInput = false;
        // Gives up after 3600 steps, a minute at 60 steps a second; the check after the loop then
        // reports it.
        for (int i = 0; i < 60 * 60 && Game().routeReached() < metres; ++i) {
            // Aims 6 m past the point reached, so at 40 m it heads for 46 m. A negative distance
            // counts as 0, which keeps the aim on the route's start.
            Vector3 aim = route.PointAt(std::max(0.0f, Game().routeReached()) + 6);
            Vector3 local = Bike().transform().InverseTransformDirection(aim - Bike().transform().position());
            Bike().controls().throttle = 0.5f;
            // A target 1.5 m to the right and 6 m ahead gives 0.5; the floor of 1 keeps the
            // division sound when the target is beside or behind the bike.
            Bike().controls().steer = std::clamp(local.x / std::max(1.0f, local.z) * 2, -1.0f, 1.0f);
            Step();
        }
        // Lets go of throttle and steering, so the rig is not still driven while it is wrecked.
        Bike().controls() = {};
        ASSERT_GE(Game().routeReached(), metres) << "the bike did not get along the route";
    }
    void WreckRig(Wreck wreck) {
        if (wreck == Wreck::TippedOver) {
            // Rolled over onto its back and the trailer folded against it, as after a crash in a bend.
            Transform& bike = Bike().transform();
            // Lifted 1.5 m first so there is room to roll. The roll is multiplied on the right,
            // which turns the bike about its own forward axis whatever way it faces.
            bike.SetPositionAndRotation(bike.position() + Vector3{0, 1.5f, 0},
                                        bike.rotation() * Quaternion::Euler({0, 0, 160}));
            Trailer().transform().SetLocalRotation(Quaternion::Euler({0, 60, 0}));
        } else {
            Vector3 beside = Trailer().transform().position() + Trailer().transform().right() * 3;
            for (Rigidbody* item : Game().trollyItems->GetComponentsInChildren<Rigidbody>()) {
                item->transform().SetPosition(beside + Vector3{0, 0.25f, 0});
                item->SetVelocity({0, -2, 0});
            }
        }
        // The failure may take a while to be noticed, so it gets up to 300 steps.
        for (int i = 0; i < 5 * 60 && !Game().isGameOver; ++i)
            Step();
        ASSERT_TRUE(Game().isGameOver) << "the wreck did not fail the mission";
        Seconds(1, 1.0 / 60);
        if (wreck == Wreck::TippedOver) {
            // Below 0.5 the bike leans more than 60 degrees from upright.
            ASSERT_LT(Vector3::Dot(Bike().transform().up(), Vector3::Up()), 0.5f)
                << "the rig lies overturned";
        }
    }
};

TEST_F(ResumeTest, TheRigGoesOnUprightAtRestOnTheRouteWhereItHadGot) {
    const Failure failures[] = {
        {1, 40, Wreck::TippedOver, "mission 1, tipped over early"},
        {1, 110, Wreck::CargoDropped, "mission 1, cargo dropped past the middle"},
        {2, 70, Wreck::TippedOver, "mission 2, driven the other way, tipped over"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        EnterMission(f.mission);
        DriveAlongRoute(f.metres);
        WreckRig(f.wreck);
        const vehicle::Route& route = *vehicle::Route::Current();
        // Read before the resume, so the expected place does not depend on anything the resume
        // changes.
        const float reached = Game().routeReached();
        // The margin leaves room for the rig to move on between letting go of the controls and the
        // failure.
        EXPECT_NEAR(reached, f.metres, 8) << "failed about where it got to";
        const Vector3 there = route.PointAt(reached);
        const Vector3 along = RouteFollower::Direction(route, reached);

        Game().levelFailedPanel->ResumeSuccess(); // as the services hub calls it after a video
        // No step has run since the resume, so both speeds must be exactly 0, not merely small.
        for (Rigidbody* body : {Bike().rigidbody(), Trailer().rigidbody()}) {
            EXPECT_EQ(body->velocity().Length(), 0) << body->gameObject().name();
            EXPECT_EQ(body->angularVelocity().Length(), 0) << body->gameObject().name();
        }
        Seconds(1.5, 1.0 / 60); // it settles onto its wheels

        Transform& bike = Bike().transform();
        EXPECT_GT(Vector3::Dot(bike.up(), Vector3::Up()), 0.97f) << "upright";
        EXPECT_LT(Bike().rigidbody()->velocity().Length(), 0.3f) << "at rest";
        EXPECT_LT(Bike().rigidbody()->angularVelocity().Length(), 0.3f) << "at rest";
        // Distance over the ground only; height is checked apart, with its own margin.
        EXPECT_LT(std::hypot(bike.position().x - there.x, bike.position().z - there.z), 1) << "on the route";
        EXPECT_LT(std::fabs(bike.position().y - there.y), 0.5f) << "on the ground";
        Vector3 facing = bike.forward();
        // Flattened so that a slope does not count as facing the wrong way; 0.985 allows about 10
        // degrees.
        facing.y = 0;
        EXPECT_GT(Vector3::Dot(facing.Normalized(), along), 0.985f) << "facing along the route";
        // The trailer as seen from the bike: negative z is behind, and x is the offset to the
        // side.
        Vector3 hitch = bike.InverseTransformPoint(Trailer().transform().position());
        EXPECT_LT(hitch.z, -1.5f) << "the trailer is behind the bike";
        EXPECT_LT(std::fabs(hitch.x), 0.2f) << "and straight behind it";
        EXPECT_GT(Vector3::Dot(Trailer().transform().forward(), bike.forward()), 0.99f) << "not folded";

        EXPECT_FALSE(Game().isGameOver);
        // Compared after the settling time, so cargo that slid off in the meantime would be missed
        // from the count.
        EXPECT_EQ(Trailer().CargoAboard(),
                  int(Game().trollyItems->GetComponentsInChildren<Rigidbody>().size()))
            << "the fresh cargo is on the bed";
    }
}

} // namespace
} // namespace th::test
