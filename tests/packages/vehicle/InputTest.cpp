/*
 * Feeds keys, gamepad axes, device tilt and pointer presses to a bike and checks the controls it
 * obeys. A test first calls Open, which sets the global control mode, loads the HUD and puts a
 * listening bike on flat ground; until then there is no bike to read. It then changes the shared
 * input state or presses a widget through the UI system, and After steps once and returns the
 * merged result. The control mode lives in the settings singleton, so a test can change it while
 * the scene runs and see widgets appear, vanish and let go.
 */
#include "VehicleFixture.h"

#include "engine/ui/Screen.h"
#include "engine/ui/UiSystem.h"
#include "packages/vehicle/GamepadInput.h"
#include "packages/vehicle/KeyboardInput.h"
#include "packages/vehicle/MobileControls.h"
#include "packages/vehicle/PedalButton.h"
#include "packages/vehicle/SteeringWheelInput.h"
#include "packages/vehicle/TiltInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace th::test {
namespace {

using vehicle::MobileController;
using vehicle::Pedal;
using vehicle::PedalButton;
using vehicle::VehicleController;
using vehicle::VehicleControls;

// A widget of the on-screen controls; x and y from the screen's centre, 200 x 200.
std::string Button(const std::string& name, int x, int y, const std::string& component) {
    // The component text is pasted in as it is, so it has to be a complete JSON object; the name
    // is not escaped either.
    return R"({"name": ")" + name + R"(", "components": [{"type": "UiRect", "anchoredPosition": [)" +
           std::to_string(x) + ", " + std::to_string(y) +
           R"(], "sizeDelta": [200, 200]}, {"type": "Image"}, )" + component + "]}";
}

// The gameplay HUD's control sets on a 1920 x 1080 canvas (one pixel per unit).
std::string Hud() {
    // MobileControls finds each set by its path, and the tests look widgets up the same way, so
    // renaming an object here means changing those paths too. The pedal numbers are 0 gas, 1
    // brake, 2 left and 3 right.
    return R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "MobileControls",
        "arrows": "Canvas/Arrows", "tilt": "Canvas/Tilt", "steeringWheel": "Canvas/Wheel", "pedals": "Canvas/Pedals"}],
      "children": [
        {"name": "Arrows", "children": [)" +
           Button("Left", -800, -300, R"({"type": "PedalButton", "pedal": 2})") + ", " +
           Button("Right", -550, -300, R"({"type": "PedalButton", "pedal": 3})") + R"(]},
        {"name": "Tilt", "components": [{"type": "TiltInput"}]},
        {"name": "Wheel", "children": [)" +
           Button("SteeringWheel", -650, -250, R"({"type": "SteeringWheelInput"})") + R"(]},
        {"name": "Pedals", "children": [)" +
           Button("Gas", 800, -300, R"({"type": "PedalButton", "pedal": 0})") + ", " +
           Button("Brake", 550, -300, R"({"type": "PedalButton", "pedal": 1})") + R"(]}]}]})";
}

// Turns an offset from the screen's centre into the pixel a pointer event takes, with y in the
// same direction as the layout: the gas pedal at (800, -300) is pressed at (1760, 240).
Vector2 At(int x, int y) {
    return {960.0f + float(x), 540.0f + float(y)};
}
// These repeat the positions written in Hud and must move with them, or the presses land beside
// the widgets.
const Vector2 kLeft = At(-800, -300), kRight = At(-550, -300), kGas = At(800, -300), kBrake = At(550, -300),
              kWheel = At(-650, -250);

class InputTest : public VehicleTest {
protected:
    // The screen size is static state shared by the tests. It is reset before and after each one
    // because the pointer positions hold only for a 1920 x 1080 screen.
    InputTest() {
        Screen::ResetSize();
        engine->AddSystem(&ui);
    }
    ~InputTest() override { Screen::ResetSize(); }

    // The HUD for a control mode, and a bike that listens to the human inputs.
    void Open(MobileController mode) {
        // The mode is set before the scene opens, so the HUD comes up in it. The ground and bike
        // follow, as opening a scene replaces what was there, and the last frame lets the new
        // components run once before a test touches them. A failed assertion returns from Open
        // alone, not from the test that called it.
        vehicle::VehicleSettings::Instance()->mobileController = mode;
        WriteScene("Hud", Hud());
        ASSERT_TRUE(engine->OpenScene("Hud"));
        Flat();
        bike = Bike(0, {0, 0.05f, 0});
        bike->humanInput = true;
        Frames(1);
    }
    GameObject* Find(const std::string& path) { return engine->activeScene().Find(path); }
    // The path must exist, since the object found is used unchecked.
    PedalButton* PedalAt(const std::string& path) { return Find(path)->GetComponent<PedalButton>(); }
    // The controls the bike obeys after one more step.
    const VehicleControls& After() {
        Frames(1);
        // This refers to the bike's live controls, not a snapshot: read what is needed before
        // stepping again, because the next step changes the values behind it.
        return bike->controls();
    }
    void Release(std::initializer_list<Key> keys) {
        for (Key k : keys)
            input.SetKey(k, false);
    }

    // Reads the same input state the tests write to, which the base fixture has already built by
    // the time this member is.
    UiSystem ui{input};
    VehicleController* bike = nullptr;
};

// Expected values run in the order throttle, brake, steer, handbrake, with steer -1 for left and 1
// for right.
struct KeyCase {
    std::vector<Key> keys;
    VehicleControls expected;
};

class Keyboard : public InputTest, public ::testing::WithParamInterface<KeyCase> {};

// The keys go down together before a single step. Keys give whole values, so the comparison is
// exact, and one step after their release the controls must be back at their defaults: nothing is
// latched.
TEST_P(Keyboard, KeysWriteTheControls) {
    Open(MobileController::Joystick);
    for (Key k : GetParam().keys)
        input.SetKey(k, true);
    EXPECT_EQ(After(), GetParam().expected);
    for (Key k : GetParam().keys)
        input.SetKey(k, false);
    EXPECT_EQ(After(), VehicleControls{});
}

// Arrows and letters may be mixed: A with Right asks for left and right at once and cancels to 0.
// E and Q stand for keys that drive nothing.
INSTANTIATE_TEST_SUITE_P(
    , Keyboard,
    ::testing::Values(KeyCase{{Key::Up}, {1, 0, 0, false}}, KeyCase{{Key::W}, {1, 0, 0, false}},
                      KeyCase{{Key::Down}, {0, 1, 0, false}}, KeyCase{{Key::S}, {0, 1, 0, false}},
                      KeyCase{{Key::Left, Key::W}, {1, 0, -1, false}}, KeyCase{{Key::D}, {0, 0, 1, false}},
                      KeyCase{{Key::A, Key::Right}, {0, 0, 0, false}}, KeyCase{{Key::Space}, {0, 0, 0, true}},
                      KeyCase{{Key::E, Key::Q}, {0, 0, 0, false}}));

struct PadCase {
    float leftX, rightTrigger, leftTrigger;
    bool south;
    VehicleControls expected;
};

class Gamepad : public InputTest, public ::testing::WithParamInterface<PadCase> {};

// Past its dead zone an axis is rescaled to start from 0 and still reach 1, so there is no jump at
// the edge. The results are fractions, hence the tolerance.
TEST_P(Gamepad, StickAndTriggersWriteTheControlsPastTheirDeadZones) {
    Open(MobileController::Joystick);
    const PadCase& c = GetParam();
    input.SetGamepadAxis(GamepadAxis::LeftX, c.leftX);
    input.SetGamepadAxis(GamepadAxis::RightTrigger, c.rightTrigger);
    input.SetGamepadAxis(GamepadAxis::LeftTrigger, c.leftTrigger);
    input.SetGamepadButton(GamepadButton::South, c.south);
    const VehicleControls& got = After();
    EXPECT_NEAR(got.steer, c.expected.steer, 1e-4f);
    EXPECT_NEAR(got.throttle, c.expected.throttle, 1e-4f);
    EXPECT_NEAR(got.brake, c.expected.brake, 1e-4f);
    EXPECT_EQ(got.handbrake, c.expected.handbrake);
}

// The stick's dead zone is 0.15 and the triggers' 0.05. A stick at 0.575 gives (0.575 - 0.15) /
// 0.85 = 0.5 and a trigger at 0.525 gives (0.525 - 0.05) / 0.95 = 0.5, while 0.1 and 0.03 fall
// inside and give 0.
INSTANTIATE_TEST_SUITE_P(, Gamepad,
                         ::testing::Values(PadCase{0.1f, 0, 0, false, {0, 0, 0, false}},
                                           PadCase{0.575f, 0, 0, false, {0, 0, 0.5f, false}},
                                           PadCase{-1, 0, 0, false, {0, 0, -1, false}},
                                           PadCase{0, 0.525f, 0, false, {0.5f, 0, 0, false}},
                                           PadCase{0, 0.03f, 1, false, {0, 1, 0, false}},
                                           PadCase{0, 0, 0, true, {0, 0, 0, true}}));

struct TiltCase {
    float calibrateAt; // degrees the device is turned when Calibrate is pressed
    float turned;      // degrees it is turned then
    float steer;
};

class Tilt : public InputTest, public ::testing::WithParamInterface<TiltCase> {};

TEST_P(Tilt, SteersFromTheCalibratedRestPastTheDeadZone) {
    Open(MobileController::Gyro);
    auto turn = [&](float degrees) {
        // Gravity as the device feels it when rolled by that angle: (0, -1) upright and (1, 0) at
        // 90 degrees, so a positive angle steers right.
        input.SetAcceleration({std::sin(degrees * kDegToRad), -std::cos(degrees * kDegToRad), 0});
    };
    auto* tilt = Find("Canvas/Tilt")->GetComponent<vehicle::TiltInput>();
    turn(GetParam().calibrateAt);
    // Takes the reading set just above as the rest position, with no step in between.
    tilt->Calibrate();
    turn(GetParam().turned);
    // A turn of 16.5 degrees from rest gives (16.5 - 3) / 27 = 0.5, and 45 is held at 1. From a
    // rest of 170 to -170 the short way round is 20 degrees, so the expected steer is 17 / 27 and
    // not a full lock the other way.
    EXPECT_NEAR(After().steer, GetParam().steer, 1e-3f);
}

// Dead zone 3 degrees, full lock 30 degrees from rest.
INSTANTIATE_TEST_SUITE_P(, Tilt,
                         ::testing::Values(TiltCase{0, 2, 0}, TiltCase{0, -2.9f, 0}, TiltCase{0, 16.5f, 0.5f},
                                           TiltCase{0, -16.5f, -0.5f}, TiltCase{0, 45, 1},
                                           TiltCase{0, -90, -1}, TiltCase{10, 10, 0}, TiltCase{10, 12, 0},
                                           TiltCase{10, 26.5f, 0.5f}, TiltCase{10, -6.5f, -0.5f},
                                           TiltCase{170, -170, 17.0f / 27}));

TEST_F(InputTest, TiltOnlySteersInTheGyroMode) {
    Open(MobileController::TouchScreen);
    // Twenty degrees would steer by 17 / 27, about 0.63, if the tilt were listened to.
    input.SetAcceleration({std::sin(20 * kDegToRad), -std::cos(20 * kDegToRad), 0});
    EXPECT_EQ(After().steer, 0);
    vehicle::VehicleSettings::Instance()->mobileController = MobileController::Gyro;
    // One step for the HUD to show the tilt set; After then takes another in which it steers.
    Frames(1);
    EXPECT_GT(After().steer, 0.5f);
}

TEST_F(InputTest, InputsAtOnceMergeIntoOneSetOfControls) {
    Open(MobileController::Gyro);
    input.SetAcceleration({std::sin(-20 * kDegToRad), -std::cos(-20 * kDegToRad), 0});
    input.SetKey(Key::W, true);
    input.SetGamepadAxis(GamepadAxis::LeftTrigger, 0.5f);
    const VehicleControls& got = After();
    EXPECT_EQ(got.throttle, 1);
    // Half a trigger past the 0.05 dead zone, about 0.47.
    EXPECT_NEAR(got.brake, (0.5f - 0.05f) / 0.95f, 1e-4f);
    EXPECT_NEAR(got.steer, -(20.0f - 3) / 27, 1e-3f) << "the tilt steers while the keys do not";
    // The key's 1 beats the tilt's -0.63 outright; adding the two would give 0.37.
    input.SetKey(Key::D, true);
    EXPECT_EQ(After().steer, 1) << "the steering furthest from centre wins";
}

TEST_F(InputTest, WithHumanInputOffTheControlsAreWhateverCodeWrites) {
    Open(MobileController::TouchScreen);
    bike->humanInput = false;
    input.SetKey(Key::W, true);
    ui.PointerDown(kBrake);
    // Written while a key and a pedal are both held, so ten unchanged steps show that neither gets
    // through.
    bike->controls() = {0.25f, 0, 0.5f, false};
    Frames(10);
    EXPECT_EQ(bike->controls(), (VehicleControls{0.25f, 0, 0.5f, false}));
    bike->humanInput = true;
    // Once listening again, the held key and pedal replace the written values instead of merging
    // with them: the steer of 0.5 is gone.
    EXPECT_EQ(After(), (VehicleControls{1, 1, 0, false}));
}

TEST_F(InputTest, ASourceBoundToOneVehicleDrivesOnlyThatOne) {
    Open(MobileController::Joystick);
    VehicleController* other = Bike(1, {10, 0.05f, 0});
    other->humanInput = true;
    // Both bikes listen. Each source left on is bound to the first bike and the other's keyboard
    // is off, so nothing remains that could feed the second.
    bike->gameObject().GetComponent<vehicle::KeyboardInput>()->vehicle = bike;
    other->gameObject().GetComponent<vehicle::KeyboardInput>()->SetEnabled(false);
    other->gameObject().GetComponent<vehicle::GamepadInput>()->vehicle = bike;
    bike->gameObject().GetComponent<vehicle::GamepadInput>()->vehicle = bike;
    input.SetKey(Key::W, true);
    Frames(1);
    EXPECT_EQ(bike->controls().throttle, 1);
    EXPECT_EQ(other->controls().throttle, 0);
}

TEST_F(InputTest, PedalsAreHeldWhilePointersHoldThem) {
    Open(MobileController::TouchScreen);
    PedalButton* gas = PedalAt("Canvas/Pedals/Gas");
    PedalButton* right = PedalAt("Canvas/Arrows/Right");
    ASSERT_NE(right, nullptr);
    EXPECT_FALSE(gas->isPressed());
    // Pointers are told apart by id, 0 for the gas and 1 for the arrow, and a press shows on the
    // pedal at once, before any step.
    ui.PointerDown(kGas, 0);
    EXPECT_TRUE(gas->isPressed());
    ui.PointerDown(kRight, 1);
    EXPECT_EQ(After(), (VehicleControls{1, 0, 1, false})) << "two fingers at once";
    // The offset is far beyond the button's half width of 100, even off the screen's right edge.
    // The hold belongs to the pointer, so only its release ends it.
    ui.PointerMove(kGas + Vector2{400, 300}, 0);
    EXPECT_TRUE(gas->isPressed()) << "a finger that slides off still holds";
    ui.PointerUp(kGas + Vector2{400, 300}, 0);
    EXPECT_FALSE(gas->isPressed());
    EXPECT_EQ(After(), (VehicleControls{0, 0, 1, false}));
    EXPECT_TRUE(right->isPressed());
    ui.PointerUp(kRight, 1);
    EXPECT_FALSE(right->isPressed());
    EXPECT_EQ(After(), VehicleControls{});
    // The arrow is already released and the steer back at 0, but the road wheels are still turned
    // to the right.
    EXPECT_GT(bike->steerAngle(), 0) << "the bike obeyed the arrow";
}

TEST_F(InputTest, APedalLooksPressedWhileItsKeyIsHeldButOnlyPointersMakeItDrive) {
    Open(MobileController::TouchScreen);
    // With the keyboard source off, the pedal is the only way S could reach the brake.
    bike->gameObject().GetComponent<vehicle::KeyboardInput>()->SetEnabled(false);
    PedalButton* brake = PedalAt("Canvas/Pedals/Brake");
    input.SetKey(Key::S, true);
    EXPECT_TRUE(brake->isPressed());
    EXPECT_FALSE(brake->heldByPointer());
    EXPECT_EQ(After().brake, 0);
}

TEST_F(InputTest, HidingAHeldPedalLetsGo) {
    Open(MobileController::TouchScreen);
    ui.PointerDown(kGas);
    EXPECT_EQ(After().throttle, 1);
    // The mode changes while the finger is still down, so the pedal has to let go without a
    // release event.
    vehicle::VehicleSettings::Instance()->mobileController = MobileController::Joystick;
    Frames(1);
    EXPECT_FALSE(PedalAt("Canvas/Pedals/Gas")->isPressed());
    EXPECT_EQ(After().throttle, 0);
    // The late release arrives at a hidden pedal, and showing the set again must not bring the old
    // press back.
    ui.PointerUp(kGas);
    vehicle::VehicleSettings::Instance()->mobileController = MobileController::TouchScreen;
    Frames(1);
    EXPECT_FALSE(PedalAt("Canvas/Pedals/Gas")->isPressed());
}

// Which sets a mode shows; the flags follow the order arrows, tilt, wheel, pedals.
struct ShownCase {
    MobileController mode;
    bool arrows, tilt, wheel, pedals;
};

class MobileControlSets : public InputTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(MobileControlSets, FollowTheGlobalMode) {
    const ShownCase& c = GetParam();
    // Opened in another mode first: the set must follow a change made while playing too.
    Open(c.mode == MobileController::TouchScreen ? MobileController::Joystick
                                                 : MobileController::TouchScreen);
    vehicle::VehicleSettings::Instance()->mobileController = c.mode;
    Frames(1);
    auto* controls = Find("Canvas")->GetComponent<vehicle::MobileControls>();
    EXPECT_EQ(controls->shown(), c.mode);
    EXPECT_EQ(Find("Canvas/Arrows")->activeSelf(), c.arrows);
    EXPECT_EQ(Find("Canvas/Tilt")->activeSelf(), c.tilt);
    EXPECT_EQ(Find("Canvas/Wheel")->activeSelf(), c.wheel);
    EXPECT_EQ(Find("Canvas/Pedals")->activeSelf(), c.pedals);

    // What is shown works; what is hidden takes no press.
    ui.PointerDown(kGas, 0);
    ui.PointerDown(kLeft, 1);
    const VehicleControls& got = After();
    EXPECT_EQ(got.throttle, c.pedals ? 1 : 0);
    // In the wheel mode this press must miss as well: kLeft is 150 left of the wheel's centre and
    // the wheel reaches only 100.
    EXPECT_EQ(got.steer, c.arrows ? -1 : 0);
    ui.PointerUp(kGas, 0);
    ui.PointerUp(kLeft, 1);

    // The same scene opened in this mode shows the same set from its first frame.
    WriteScene("Hud", Hud());
    ASSERT_TRUE(engine->OpenScene("Hud"));
    // No step has run since the scene opened, so the right set must be chosen on opening, not on a
    // later update.
    EXPECT_EQ(Find("Canvas/Arrows")->activeSelf(), c.arrows);
    EXPECT_EQ(Find("Canvas/Wheel")->activeSelf(), c.wheel);
    EXPECT_EQ(Find("Canvas/Pedals")->activeSelf(), c.pedals);
}

// The pedals go with each of the touch modes; Joystick hides everything.
INSTANTIATE_TEST_SUITE_P(
    , MobileControlSets,
    ::testing::Values(ShownCase{MobileController::TouchScreen, true, false, false, true},
                      ShownCase{MobileController::Gyro, false, true, false, true},
                      ShownCase{MobileController::SteeringWheel, false, false, true, true},
                      ShownCase{MobileController::Joystick, false, false, false, false}));

class WheelDrag : public InputTest {
protected:
    // Drags pointer 0 around the wheel's centre from one screen angle to another (degrees,
    // counter-clockwise), in small moves, without letting go.
    void Sweep(float from, float to) {
        // Inside the wheel's half width of 100, and the same radius Press uses, so a sweep starts
        // where the finger went down.
        const float radius = 90;
        auto at = [&](float deg) {
            return kWheel + Vector2{std::cos(deg * kDegToRad), std::sin(deg * kDegToRad)} * radius;
        };
        // Keeps each move under 5 degrees, as a jump of half a turn could be read as going either
        // way round. A sweep of 90 takes 19 moves; the loop starts at 1 because the pointer is
        // already at the starting angle.
        int steps = int(std::fabs(to - from) / 5) + 1;
        for (int i = 1; i <= steps; ++i)
            ui.PointerMove(at(from + (to - from) * float(i) / float(steps)));
    }
    void Press(float deg) {
        ui.PointerDown(kWheel + Vector2{std::cos(deg * kDegToRad), std::sin(deg * kDegToRad)} * 90);
    }
};

TEST_F(WheelDrag, TurningTheOnScreenWheelSteersAndItSpringsBack) {
    Open(MobileController::SteeringWheel);
    auto* wheel = Find("Canvas/Wheel/SteeringWheel")->GetComponent<vehicle::SteeringWheelInput>();
    Press(0);
    // Screen angles grow counter-clockwise and the wheel's angle clockwise, so going from 0 to -90
    // turns the wheel to +90.
    Sweep(0, -90);
    EXPECT_NEAR(wheel->wheelAngle(), 90, 0.5f) << "a quarter turn clockwise";
    EXPECT_NEAR(After().steer, 90 / wheel->maxAngle, 0.01f);
    EXPECT_NEAR(
        Quaternion::Angle(wheel->transform().localRotation(), Quaternion::AngleAxis(-90, Vector3::Forward())),
        0, 0.5f);
    Sweep(-90, 0);
    // From 90 the two sweeps take off 90 and then 120, leaving -120: the angle adds up across
    // moves and does not follow the finger's position alone.
    Sweep(0, 120);
    EXPECT_NEAR(After().steer, -120 / wheel->maxAngle, 0.01f) << "back through centre and on to the left";
    // Another 180 would come to -300, past the wheel's limit.
    Sweep(120, 300);
    EXPECT_EQ(wheel->wheelAngle(), -wheel->maxAngle) << "held at full lock";
    EXPECT_EQ(After().steer, -1);
    ui.PointerUp(kWheel + Vector2{std::cos(300 * kDegToRad), std::sin(300 * kDegToRad)} * 90);
    // The time to unwind from full lock at the return speed, with a tenth of a second to spare.
    Seconds(wheel->maxAngle / wheel->returnSpeed + 0.1f);
    EXPECT_EQ(wheel->wheelAngle(), 0);
    EXPECT_EQ(After().steer, 0);
}

TEST_F(WheelDrag, AWheelHiddenMidTurnLetsGoAndCentres) {
    Open(MobileController::SteeringWheel);
    auto* wheel = Find("Canvas/Wheel/SteeringWheel")->GetComponent<vehicle::SteeringWheelInput>();
    Press(90);
    Sweep(90, 45);
    EXPECT_TRUE(wheel->held());
    vehicle::VehicleSettings::Instance()->mobileController = MobileController::TouchScreen;
    Frames(1);
    EXPECT_FALSE(wheel->held());
    // Centred at once, without the gradual spring back of a wheel that is let go while shown.
    EXPECT_EQ(wheel->wheelAngle(), 0);
    EXPECT_EQ(After().steer, 0);
}

} // namespace
} // namespace th::test
