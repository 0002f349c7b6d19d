/*
 * Turns SDL's mouse, touch, key, pad and sensor data into the engine's Input. Handle takes events
 * one at a time: pointers are queued in drawable pixels with y up, while keys and pad controls are
 * set as states. The accelerometer is polled instead, through PollSensors, once OpenSensors has
 * found one. Positions depend on the scale and drawable size having been set beforehand, and
 * touches on the finger map that Handle and FingerPointer maintain between them.
 */
#include "engine/platform/DeviceInput.h"

#include "engine/core/Log.h"

namespace th::platform {
namespace {

// Scancodes name physical key positions, so the mapping does not shift with the keyboard layout.
// On false, key is left unset and must not be read.
bool KeyFor(SDL_Scancode code, Key& key) {
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z) {
        // Relies on both enums listing the letters consecutively: SDL_SCANCODE_C is 2 past A, so
        // it becomes Key::A + 2.
        key = Key(int(Key::A) + (code - SDL_SCANCODE_A));
        return true;
    }
    switch (code) {
    case SDL_SCANCODE_UP:
        key = Key::Up;
        return true;
    case SDL_SCANCODE_DOWN:
        key = Key::Down;
        return true;
    case SDL_SCANCODE_LEFT:
        key = Key::Left;
        return true;
    case SDL_SCANCODE_RIGHT:
        key = Key::Right;
        return true;
    case SDL_SCANCODE_SPACE:
        key = Key::Space;
        return true;
    case SDL_SCANCODE_RETURN:
        key = Key::Enter;
        return true;
    case SDL_SCANCODE_ESCAPE:
        key = Key::Escape;
        return true;
    case SDL_SCANCODE_AC_BACK:
        key = Key::Escape;
        return true; // the phone's back button
    case SDL_SCANCODE_TAB:
        key = Key::Tab;
        return true;
    case SDL_SCANCODE_BACKSPACE:
        key = Key::Backspace;
        return true;
    case SDL_SCANCODE_LSHIFT:
        key = Key::LeftShift;
        return true;
    default:
        return false;
    }
}

// Buttons map by position on the pad, not by the letter printed on them. On false, out is
// untouched.
bool PadButtonFor(Uint8 button, GamepadButton& out) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        out = GamepadButton::South;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        out = GamepadButton::East;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        out = GamepadButton::West;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        out = GamepadButton::North;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        out = GamepadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        out = GamepadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        out = GamepadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        out = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        out = GamepadButton::DPadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        out = GamepadButton::DPadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        out = GamepadButton::DPadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        out = GamepadButton::DPadRight;
        return true;
    default:
        return false;
    }
}

} // namespace

// Scales window points to pixels and flips y, since SDL counts down from the top. With a scale of
// 2 and a drawable 1200 high, (100, 50) becomes (200, 1100).
Vector2 DeviceInput::MousePoint(int x, int y) const {
    return {float(x) * scaleX_, float(drawableHeight_) - float(y) * scaleY_};
}

// SDL gives touches as fractions of the window, so they multiply by the drawable size and skip the
// mouse scale. On a 1600x1200 drawable, (0.25, 0.25) becomes (400, 900).
Vector2 DeviceInput::FingerPoint(float x, float y) const {
    return {x * float(drawableWidth_), float(drawableHeight_) * (1 - y)};
}

// The first finger shares id 0 with the mouse; later fingers take the lowest free id.
int DeviceInput::FingerPointer(SDL_FingerID finger, bool down) {
    // A finger keeps its id from down to up. One that was never seen going down gets -1, which
    // makes Handle drop its moves and its release.
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!down) return -1;
    int id = 0;
    auto taken = [&](int candidate) {
        for (auto& entry : fingers_)
            if (entry.second == candidate) return true;
        return false;
    };
    // Ends because the map is finite. With ids 0 and 2 held, a new finger gets 1.
    while (taken(id))
        ++id;
    fingers_[finger] = id;
    return id;
}

// Puts the pad's whole state back to rest, so that unplugging it with a stick pushed or a button
// held leaves nothing stuck in Input. The loops need both enums to run from 0 up to Count without
// gaps.
void DeviceInput::ClearPad(Input& input) {
    for (int a = 0; a < int(GamepadAxis::Count); ++a)
        input.SetGamepadAxis(GamepadAxis(a), 0);
    for (int b = 0; b < int(GamepadButton::Count); ++b)
        input.SetGamepadButton(GamepadButton(b), false);
}

// Returns true for device events it ignores too, such as an unmapped key or another pad's button,
// so Window::PumpEvents does not look at them again.
bool DeviceInput::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as finger events; SDL's mouse copies of them would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
        input.Queue({e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                     MousePoint(e.button.x, e.button.y), 0});
        return true;
    case SDL_MOUSEMOTION:
        // Moves are queued whether or not a button is held, under the same id 0 as the clicks.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        input.Queue({PointerPhase::Move, MousePoint(e.motion.x, e.motion.y), 0});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int id = FingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) return true;
        PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                             : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                      : PointerPhase::Move;
        input.Queue({phase, FingerPoint(e.tfinger.x, e.tfinger.y), id});
        // Freed only after the Up is queued with its id; from here the next finger down may take
        // that id again.
        if (phase == PointerPhase::Up) fingers_.erase(e.tfinger.fingerId);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Key key;
        // Key repeats also arrive as SDL_KEYDOWN, so a held key is set down repeatedly.
        if (KeyFor(e.key.keysym.scancode, key)) input.SetKey(key, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // One pad at a time: while one is open, others that connect are ignored.
        if (!pad_) {
            // Here "which" is a device index, but in the removal, axis and button events it is an
            // instance id. That is why padId_ is fetched from the opened pad and used for the
            // later comparisons.
            pad_ = SDL_GameControllerOpen(e.cdevice.which);
            if (pad_) {
                padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
                Log::Info(std::string("Game controller connected: ") + SDL_GameControllerName(pad_));
            }
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (pad_ && e.cdevice.which == padId_) {
            SDL_GameControllerClose(pad_);
            pad_ = nullptr;
            padId_ = -1;
            ClearPad(input);
        }
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        // With no pad open padId_ is -1, which no real instance id equals, so stray events drop
        // out here.
        if (e.caxis.which != padId_) return true;
        // SDL's range is -32768 to 32767: 16384 gives about 0.5, and the far negative end lands a
        // hair past -1. Triggers run from 0 to 1.
        float v = float(e.caxis.value) / 32767.0f;
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            input.SetGamepadAxis(GamepadAxis::LeftX, v);
            break;
        // SDL's sticks read y down; ours read y up.
        case SDL_CONTROLLER_AXIS_LEFTY:
            input.SetGamepadAxis(GamepadAxis::LeftY, -v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTX:
            input.SetGamepadAxis(GamepadAxis::RightX, v);
            break;
        case SDL_CONTROLLER_AXIS_RIGHTY:
            input.SetGamepadAxis(GamepadAxis::RightY, -v);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            input.SetGamepadAxis(GamepadAxis::LeftTrigger, v);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            input.SetGamepadAxis(GamepadAxis::RightTrigger, v);
            break;
        default:
            break;
        }
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        GamepadButton b;
        // The pad check comes first, and b is read only when PadButtonFor has filled it.
        if (e.cbutton.which == padId_ && PadButtonFor(e.cbutton.button, b))
            input.SetGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    default:
        return false;
    }
}

void DeviceInput::OpenSensors() {
    // Stops at the first accelerometer even if it fails to open; the pointer is then null and
    // PollSensors does nothing. The sensor subsystem has to be started before this.
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            accelerometer_ = SDL_SensorOpen(i);
            if (accelerometer_) Log::Info("Accelerometer found: tilt steering available");
            return;
        }
}

void DeviceInput::PollSensors(Input& input) {
    if (!accelerometer_) return;
    float v[3] = {0, 0, 0};
    // A failed read returns early, leaving Input with the last acceleration it was given.
    if (SDL_SensorGetData(accelerometer_, v, 3) != 0) return;
    // SDL reports m/s^2 in the device's natural (portrait) axes, pushing away from the ground
    // (+y when upright); Input wants g in the screen's axes with gravity's pull, so negate and
    // turn by the screen's orientation.
    Vector3 g{-v[0] / SDL_STANDARD_GRAVITY, -v[1] / SDL_STANDARD_GRAVITY, -v[2] / SDL_STANDARD_GRAVITY};
    // In landscape, a reading of one g along +x has become (-1, 0, 0) by now, and the turn makes
    // it (0, -1, 0), straight down the screen. Flipped landscape starts from (1, 0, 0) and ends
    // the same. Portrait and unknown orientations need no turn.
    switch (SDL_GetDisplayOrientation(0)) {
    case SDL_ORIENTATION_LANDSCAPE:
        g = {-g.y, g.x, g.z};
        break;
    case SDL_ORIENTATION_LANDSCAPE_FLIPPED:
        g = {g.y, -g.x, g.z};
        break;
    case SDL_ORIENTATION_PORTRAIT_FLIPPED:
        g = {-g.x, -g.y, g.z};
        break;
    default:
        break;
    }
    input.SetAcceleration(g);
}

// Has to run while SDL's subsystems are still up; Window's Impl calls it before quitting them.
// Clearing the pointers makes a second call harmless.
void DeviceInput::Close() {
    if (pad_) SDL_GameControllerClose(pad_);
    if (accelerometer_) SDL_SensorClose(accelerometer_);
    pad_ = nullptr;
    accelerometer_ = nullptr;
}

} // namespace th::platform
