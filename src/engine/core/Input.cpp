/*
 * Collects device changes between frames and hands them over in one step. Setters change the held
 * state at once and count each press into a queue; BeginFrame moves queued presses and pointer
 * events into the current frame and derives the state of pointer 0 from them. Name lookups search
 * tables kept in enum order.
 */
#include "engine/core/Input.h"

#include <iterator>
#include <utility>

namespace th {
namespace {

Input* current = nullptr;

// The index is the Key value, so entries must stand in the enum's order; the assert below checks
// only the count.
constexpr std::string_view kKeyNames[] = {
    "Up", "Down", "Left", "Right", "Space", "Enter", "Escape", "Tab", "Backspace", "LeftShift", "A", "B",
    "C",  "D",    "E",    "F",     "G",     "H",     "I",      "J",   "K",         "L",         "M", "N",
    "O",  "P",    "Q",    "R",     "S",     "T",     "U",      "V",   "W",         "X",         "Y", "Z"};
static_assert(std::size(kKeyNames) == size_t(Key::Count));
constexpr std::string_view kButtonNames[] = {"South",        "East",          "West",     "North",
                                             "LeftShoulder", "RightShoulder", "Back",     "Start",
                                             "DPadUp",       "DPadDown",      "DPadLeft", "DPadRight"};
static_assert(std::size(kButtonNames) == size_t(GamepadButton::Count));

template <class E, size_t N> bool Named(const std::string_view (&names)[N], std::string_view name, E& out) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) {
            out = E(i);
            return true;
        }
    return false;
}

} // namespace

Input::Input() {
    current = this;
}

Input::~Input() {
    // A newer Input may have taken over, and its pointer must survive this one's end.
    if (current == this) current = nullptr;
}

Input* Input::Current() {
    return current;
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    // Triggers have no negative side: -0.3 becomes 0 on a trigger but stays -0.3 on a stick.
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    axes_[size_t(axis)] = Clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::SetKey(Key key, bool held) {
    // Only a change from up to down counts: held, held, released, held gives two presses.
    if (held && !keys_[size_t(key)]) ++queuedPresses_[size_t(key)];
    keys_[size_t(key)] = held;
}

void Input::SetGamepadButton(GamepadButton button, bool held) {
    if (held && !buttons_[size_t(button)]) ++queuedButtonPresses_[size_t(button)];
    buttons_[size_t(button)] = held;
}

bool Input::KeyNamed(std::string_view name, Key& key) {
    return Named(kKeyNames, name, key);
}

bool Input::GamepadButtonNamed(std::string_view name, GamepadButton& button) {
    return Named(kButtonNames, name, button);
}

void Input::BeginFrame() {
    framePresses_ = std::exchange(queuedPresses_, {});
    frameButtonPresses_ = std::exchange(queuedButtonPresses_, {});
    frameEvents_.swap(queued_);
    queued_.clear();
    // held_ is not reset here, as a pointer can stay down through frames without events.
    wentDown_ = wentUp_ = false;
    for (const PointerEvent& e : frameEvents_) {
        if (e.pointerId != 0) continue;
        position_ = e.position;
        if (e.phase == PointerPhase::Down) {
            held_ = true;
            wentDown_ = true;
        } else if (e.phase == PointerPhase::Up) {
            held_ = false;
            wentUp_ = true;
        }
    }
}

} // namespace th
