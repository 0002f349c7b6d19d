#pragma once
// Keys and pad buttons that press the Button on the same object, as a click would: only while
// a click at the button's centre would reach it (UiNavigator::Reachable), so a shortcut on a
// closed panel, or under a panel that covers it, does nothing. Names are those of Input's
// KeyNamed and GamepadButtonNamed ("Escape", "P", "East", "Start"); a name it does not know is
// logged at Awake with the object's name and ignored. UiNavigator acts on the presses.

#include "engine/core/Behaviour.h"
#include "engine/core/Input.h"

#include <string>
#include <vector>

namespace th {

class Button;

class KeyShortcut : public Behaviour {
public:
    std::vector<std::string> keys;
    std::vector<std::string> gamepadButtons;

    KeyShortcut();
    ~KeyShortcut() override;
    // Every shortcut that exists, in the order they were made.
    static const std::vector<KeyShortcut*>& All();

    void Awake() override;
    // Whether one of its keys or pad buttons went down this frame.
    bool PressedIn(const Input& input) const;
    Button* button() const;

    void Reflect(Fields& f) override;

private:
    std::vector<Key> keys_;
    std::vector<GamepadButton> buttons_;
};

} // namespace th
