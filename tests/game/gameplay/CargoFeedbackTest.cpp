// What the player is told about the load while driving: the HUD warns while cargo slides on the
// bed (and not while it rides still), and an item that lands hard thumps once.

#include "ShippedGameTest.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/CargoThump.h"
#include "game/gameplay/CargoWarning.h"
#include "game/gameplay/GameManager.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/Trailer.h"
#include "packages/vehicle/VehicleController.h"

namespace th::test {
namespace {

// Loads mission 1 anew for every case, disturbs its single box and watches what the player would
// notice: the warning banner in the HUD and the thump sounds in the recorded audio calls. The
// first two tests move the real box by setting its velocity or position and let the physics act.
// The third hands made-up collisions straight to the thump component, so that speed, direction and
// timing are exact. The accessors look their objects up on each call, because every reload
// replaces them.
class CargoFeedbackTest : public ShippedGameTest {
protected:
    // Mission 1 (one box) afresh, the box loaded where it rests.
    void OpenMission() {
        Prefs::SetString(keys::GameMode, "Day");
        Prefs::SetInt(keys::Mission, 1);
        ASSERT_TRUE(engine().OpenScene("Day"));
        // Lets the box settle on the bed, so that its arrival is not taken for a slide or a
        // landing by the steps that follow.
        Seconds(1.5, 1.0 / 60);
        ASSERT_TRUE(GameManager::Manager->trollyItems);
        // Leaves the throttle to the test, which writes it to the controls directly.
        Bike().humanInput = false;
    }
    vehicle::VehicleController& Bike() { return *GameManager::Manager->player; }
    vehicle::Trailer& Trailer() { return *Bike().attachedTrailer(); }
    Rigidbody& Box() {
        return *GameManager::Manager->trollyItems->GetComponentsInChildren<Rigidbody>().front();
    }
    CargoWarning& Warning() { return *Find<CargoWarning>("Canvas/HUD/CargoWarning"); }
    bool BannerShown() { return engine().activeScene().Find("Canvas/HUD/CargoWarning/Banner")->activeSelf(); }
    int Thumps() {
        int n = 0;
        // Counts from the last ClearCalls, so where a test clears decides whether sounds made
        // during loading are included.
        for (const std::string& call : audio().calls())
            if (call.rfind("play ", 0) == 0 && call.find("Sounds/Thump") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(CargoFeedbackTest, TheHudWarnsWhileTheCargoSlidesAndNotWhileItRides) {
    struct Case {
        const char* what;
        float throttle;
        float pushSpeed;   // m/s across the bed, given to the box every frame of the push
        float pushSeconds; // 0: a single frame
        bool warns;
    };
    const Case cases[] = {
        {"resting on a standing rig", 0, 0, 0, false},
        {"riding on a rig that drives off steadily", 0.4f, 0, 0, false},
        {"a nudge that friction stops at once", 0, 0.4f, 0, false},
        {"sliding across the bed", 0, 1.2f, 0.3f, true},
        {"sliding while the rig drives", 0.4f, 1.2f, 0.3f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenMission();
        EXPECT_FALSE(Warning().showing());
        Bike().controls().throttle = c.throttle;
        Seconds(1.5, 1.0 / 60);
        bool shown = false;
        // Frame 0 runs in any case, so a pushSeconds of 0 still gives one frame of push, while 0.3
        // gives 18.
        for (int frame = 0; frame == 0 || frame < int(c.pushSeconds * 60); ++frame) {
            if (c.pushSpeed > 0) {
                // The push is added to the bed's own velocity at the box, so pushSpeed is the
                // sliding speed even while the rig drives. Setting it every frame keeps friction
                // from slowing the box during the push.
                Vector3 bed = Trailer().rigidbody()->GetPointVelocity(Box().worldCenterOfMass());
                Box().SetVelocity(bed + Trailer().transform().right() * c.pushSpeed);
            }
            Step();
            shown = shown || Warning().showing();
        }
        // Watches half a second more, so a warning that begins only after the push still counts,
        // and one that comes late in a quiet case fails it.
        for (int frame = 0; frame < 30; ++frame, Step())
            shown = shown || Warning().showing();
        EXPECT_EQ(shown, c.warns);
        EXPECT_EQ(BannerShown(), c.warns) << "the banner shows while it warns, and a moment after";
        Bike().controls().throttle = 0;
        Seconds(3, 1.0 / 60);
        EXPECT_FALSE(BannerShown()) << "it goes once the box has stopped";
    }
}

TEST_F(CargoFeedbackTest, AHardLandingThumpsOnceAndAGentleOneNot) {
    struct Case {
        const char* what;
        float dropHeight; // metres above where it rests
        int thumps;
    };
    const Case cases[] = {
        {"loaded and resting", 0, 0},
        {"set down from a few centimetres", 0.06f, 0},
        {"dropped onto the bed from a metre, bouncing", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        audio().ClearCalls(); // from the load on
        OpenMission();
        if (c.dropHeight > 0) {
            // Lifted along the trailer's up direction, so the box stays over the bed even if the
            // rig is tilted. Its velocity is then cleared, so the fall starts from rest.
            Box().transform().SetPosition(Box().transform().position() +
                                          Trailer().transform().up() * c.dropHeight);
            Box().SetVelocity(Vector3::Zero());
        }
        // Long enough for the bounces after the first landing, which must not add a second thump.
        Seconds(2, 1.0 / 60);
        EXPECT_EQ(Thumps(), c.thumps);
    }
}

TEST_F(CargoFeedbackTest, ARattlingItemThumpsOncePerCoolDownAndASlideNever) {
    struct Case {
        const char* what;
        Vector3 relativeVelocity; // the bed's velocity minus the box's, at every frame's contact
        int thumps;               // in one second
    };
    // At 60 frames a second with a 0.4 s pause, hard hits sound at about 0, 0.4 and 0.8 s, hence
    // 3. The skid is as fast as the hard hit, but only 0.2 of it lies along the contact normal, so
    // it stays silent.
    const Case cases[] = {
        {"hitting the bed hard at every frame: once per 0.4 s", {0, 3, 0}, 3},
        {"touching it softly", {0, 1, 0}, 0},
        {"skidding fast along it", {3, -0.2f, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenMission();
        auto& thump = *Box().gameObject().GetComponent<CargoThump>();
        Collision hit;
        hit.relativeVelocity = c.relativeVelocity;
        // The normal points straight up, so the y part of the relative velocity is the speed of
        // the impact.
        hit.contacts.emplace_back().normal = {0, 1, 0};
        // Cleared after the mission is loaded, unlike in the landing test, so only the made-up
        // hits are counted.
        audio().ClearCalls();
        // The hit comes before the step, so the first falls at time 0 and each later one a frame
        // further into the cool-down.
        for (int frame = 0; frame < 60; ++frame, Step())
            thump.OnCollisionEnter(hit);
        EXPECT_EQ(Thumps(), c.thumps);
    }
}

} // namespace
} // namespace th::test
