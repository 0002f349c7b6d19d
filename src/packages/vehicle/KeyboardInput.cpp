/*
 * Polls the held keys on each Read, keeping no state between calls, and passes the result on
 * through Merge.
 */
#include "packages/vehicle/KeyboardInput.h"

#include "engine/core/Input.h"

namespace th::vehicle {

void KeyboardInput::Read(VehicleControls& controls) const {
    const Input* input = Input::Current();
    if (!input) return;
    auto held = [&](Key a, Key b) { return input->keyHeld(a) || input->keyHeld(b); };
    VehicleControls keys;
    keys.throttle = held(Key::Up, Key::W) ? 1.0f : 0.0f;
    keys.brake = held(Key::Down, Key::S) ? 1.0f : 0.0f;
    // Opposite keys cancel: left and right together give 1 - 1 = 0.
    keys.steer = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
    keys.handbrake = input->keyHeld(Key::Space);
    controls.Merge(keys);
}

} // namespace th::vehicle
