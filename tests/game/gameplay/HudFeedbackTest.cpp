// What the HUD shows while driving: the bike's speed in km/h, and the on-screen steering wheel
// drawn turned as far as it steers; a mission opened without the menu still shows the
// control type the player stored.

#include "ShippedGameTest.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"
#include "game/gameplay/GameManager.h"
#include "game/state/PrefKeys.h"
#include "packages/vehicle/MobileControls.h"
#include "packages/vehicle/SteeringWheelInput.h"
#include "packages/vehicle/VehicleController.h"
#include "packages/vehicle/VehicleSettings.h"

#include <cmath>

namespace th::test {
namespace {

class HudFeedbackTest : public ShippedGameTest {
protected:
    // Straight into the gameplay scene, as `--scene Day` does.
    void OpenDay(int controller) {
        vehicle::VehicleSettings::Instance()->Reset();
        Prefs::SetInt(keys::Mission, 1);
        Prefs::SetInt(keys::Controller, controller);
        ASSERT_TRUE(engine().OpenScene("Day"));
        Seconds(0.5, 1.0 / 60);
    }
    ~HudFeedbackTest() override { vehicle::VehicleSettings::Instance()->Reset(); }
};

TEST_F(HudFeedbackTest, TheSpeedReadoutShowsTheBikesSpeedInKmh) {
    OpenDay(0);
    auto& bike = *GameManager::Manager->player;
    // Time stands still, so nothing but the test moves the bike.
    Time::SetTimeScale(0);
    struct Case {
        float metresPerSecond;
        const char* shown;
    } cases[] = {{10, "36 km/h"}, {-5, "18 km/h"}, {0.1f, "0 km/h"}, {16.25f, "59 km/h"}};
    for (const Case& c : cases) {
        bike.rigidbody()->SetVelocity(bike.transform().forward() * c.metresPerSecond);
        Step();
        EXPECT_EQ(Find<Text>("Canvas/HUD/Speed/Text")->text, c.shown) << c.metresPerSecond << " m/s";
    }
    Time::SetTimeScale(1);
}

TEST_F(HudFeedbackTest, TheWheelIsDrawnTurnedAsFarAsItSteers) {
    OpenDay(1);
    EXPECT_EQ(vehicle::VehicleSettings::Instance()->mobileController,
              vehicle::MobileController::SteeringWheel)
        << "the stored control type holds without the menu";
    auto* wheel = Find<vehicle::SteeringWheelInput>("Canvas/HUD/Wheel");
    ASSERT_TRUE(wheel->isActiveAndEnabled());
    auto drawnTurn = [&] {
        for (const UiDrawItem& item : BuildUiDrawList(Screen::size()))
            if (item.source && &item.source->gameObject() == &wheel->gameObject()) return item.rotation;
        ADD_FAILURE() << "the wheel is not drawn";
        return 0.0f;
    };
    EXPECT_NEAR(drawnTurn(), 0, 1e-3);
    // A quarter turn clockwise, from the wheel's top to its right.
    Rect r = wheel->gameObject().GetComponent<UiRect>()->ScreenRect();
    Vector2 c = r.center();
    float radius = r.width / 3;
    runtime->ui.PointerDown({c.x, c.y + radius});
    for (int i = 1; i <= 8; ++i) {
        float a = float(i) / 8 * kPi / 2;
        runtime->ui.PointerMove({c.x + radius * std::sin(a), c.y + radius * std::cos(a)});
    }
    EXPECT_NEAR(wheel->wheelAngle(), 90, 1);
    EXPECT_GT(wheel->steer(), 0.5f) << "clockwise steers right";
    EXPECT_NEAR(drawnTurn(), -wheel->wheelAngle(), 0.01) << "drawn clockwise on screen";
    runtime->ui.PointerUp({c.x + radius, c.y});
    Seconds(1, 1.0 / 60);
    EXPECT_NEAR(drawnTurn(), 0, 1e-3) << "released, it turns back to centre";
}

} // namespace
} // namespace th::test
