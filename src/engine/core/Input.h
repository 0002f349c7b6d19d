#pragma once
// Device input: pointers (mouse and touches) gathered per frame, and the held state of keys,
// gamepad controls and the tilt sensor.
//
// Pointer positions are screen pixels with the origin at the bottom-left corner and y up, the
// same space the UI lays out in (a window system that counts y down flips it when it feeds
// events). The platform layer, or a test, calls Queue as events arrive; BeginFrame, once at the
// start of each frame's input phase, makes them this frame's events. UiSystem calls BeginFrame
// for the Input it is given, so an app with widgets does not call it itself.
//
// Keys, gamepad and tilt are plain states: the platform layer (or a test) sets them as they
// change and they read back at once, in any phase. A key or pad button going down is also kept
// as a press, which BeginFrame makes this frame's (so a tap shorter than a frame still counts). Behaviours
// that read devices themselves (the vehicle's keyboard, gamepad and tilt inputs) find the Input through
// Current().

#include "engine/core/Math.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace th {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
    // 0 for the mouse and the first finger; each further finger keeps its own id while down.
    int pointerId = 0;
};

enum class Key : uint8_t {
    Up,
    Down,
    Left,
    Right,
    Space,
    Enter,
    Escape,
    Tab,
    Backspace,
    LeftShift,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Count
};

// Sticks read -1..1 (x right, y up); triggers 0..1 (released 0).
enum class GamepadAxis : uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
// South is the bottom face button (A on most pads).
enum class GamepadButton : uint8_t {
    South,
    East,
    West,
    North,
    LeftShoulder,
    RightShoulder,
    Back,
    Start,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count
};

class Input {
public:
    // The newest Input is Current() until it is destroyed (then there is none until the next).
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    // Null when none exists.
    static Input* Current();

    // Taken into the frame at the next BeginFrame, in the order queued.
    void Queue(const PointerEvent& event) { queued_.push_back(event); }
    void BeginFrame();

    // This frame's events, oldest first.
    const std::vector<PointerEvent>& pointerEvents() const { return frameEvents_; }

    // Pointer 0: its last known position, whether it is held, and whether it went down or up
    // during this frame (both can be true for a quick tap).
    Vector2 pointerPosition() const { return position_; }
    bool pointerHeld() const { return held_; }
    bool pointerWentDown() const { return wentDown_; }
    bool pointerWentUp() const { return wentUp_; }

    void SetKey(Key key, bool held);
    bool keyHeld(Key key) const { return keys_[size_t(key)]; }
    // How often the key went down between the last two BeginFrames (quick taps can come
    // several to a frame); a held key repeats nothing.
    int keyPresses(Key key) const { return framePresses_[size_t(key)]; }
    bool keyPressed(Key key) const { return keyPresses(key) > 0; }
    // The key of a name as it is written in scene files: "Escape", "P", "Enter"; false if none.
    static bool KeyNamed(std::string_view name, Key& key);

    // Values are clamped to their range; a disconnected pad reads all zero.
    void SetGamepadAxis(GamepadAxis axis, float value);
    float gamepadAxis(GamepadAxis axis) const { return axes_[size_t(axis)]; }
    void SetGamepadButton(GamepadButton button, bool held);
    bool gamepadButton(GamepadButton button) const { return buttons_[size_t(button)]; }
    int gamepadButtonPresses(GamepadButton button) const { return frameButtonPresses_[size_t(button)]; }
    bool gamepadButtonPressed(GamepadButton button) const { return gamepadButtonPresses(button) > 0; }
    // "South", "East", "Start"...: the names of GamepadButton; false if none.
    static bool GamepadButtonNamed(std::string_view name, GamepadButton& button);

    // The acceleration the device feels, in g, in the screen's axes: x towards the right edge,
    // y towards the top edge, z out of the screen towards the player. Upright in front of the
    // player it reads (0, -1, 0); turned clockwise by an angle a it reads (sin a, -cos a, 0).
    // Zero on a device without the sensor.
    void SetAcceleration(Vector3 g) { acceleration_ = g; }
    Vector3 acceleration() const { return acceleration_; }

private:
    std::vector<PointerEvent> queued_;
    std::vector<PointerEvent> frameEvents_;
    Vector2 position_;
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
    std::array<bool, size_t(Key::Count)> keys_{};
    std::array<float, size_t(GamepadAxis::Count)> axes_{};
    std::array<bool, size_t(GamepadButton::Count)> buttons_{};
    std::array<int, size_t(Key::Count)> queuedPresses_{};
    std::array<int, size_t(Key::Count)> framePresses_{};
    std::array<int, size_t(GamepadButton::Count)> queuedButtonPresses_{};
    std::array<int, size_t(GamepadButton::Count)> frameButtonPresses_{};
    Vector3 acceleration_{};
};

} // namespace th
