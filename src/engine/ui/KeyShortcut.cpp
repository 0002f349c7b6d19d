/*
 * Turns the saved key and pad button names into input codes at Awake, then answers from those
 * codes whether one went down this frame. Each instance joins a shared list when constructed and
 * leaves it when destroyed. Acting on a press is left to the caller, which gets the button from
 * here.
 */
#include "engine/ui/KeyShortcut.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace th {
namespace {

std::vector<KeyShortcut*>& Instances() {
    static std::vector<KeyShortcut*> all;
    return all;
}

} // namespace

KeyShortcut::KeyShortcut() {
    Instances().push_back(this);
}

KeyShortcut::~KeyShortcut() {
    auto& all = Instances();
    // Later entries shift down, so a loop over All() must not destroy shortcuts as it goes.
    all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<KeyShortcut*>& KeyShortcut::All() {
    return Instances();
}

void KeyShortcut::Awake() {
    // Starts from empty so a repeated Awake adds no duplicates; names edited afterwards count only
    // once it runs again.
    keys_.clear();
    buttons_.clear();
    for (const std::string& name : keys) {
        Key key;
        if (Input::KeyNamed(name, key))
            keys_.push_back(key);
        else
            Log::Error("KeyShortcut on " + gameObject().name() + ": no key is named \"" + name + "\"");
    }
    for (const std::string& name : gamepadButtons) {
        GamepadButton b;
        if (Input::GamepadButtonNamed(name, b))
            buttons_.push_back(b);
        else
            Log::Error("KeyShortcut on " + gameObject().name() + ": no pad button is named \"" + name + "\"");
    }
}

bool KeyShortcut::PressedIn(const Input& input) const {
    return std::any_of(keys_.begin(), keys_.end(), [&](Key k) { return input.keyPressed(k); }) ||
           std::any_of(buttons_.begin(), buttons_.end(),
                       [&](GamepadButton b) { return input.gamepadButtonPressed(b); });
}

Button* KeyShortcut::button() const {
    return gameObject().GetComponent<Button>();
}

void KeyShortcut::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("keys", keys);
    f("gamepadButtons", gamepadButtons);
}

} // namespace th
