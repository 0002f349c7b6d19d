/*
 * Turns presses on the widget into one full control for as long as a pointer holds it. The pointer
 * handlers keep a list of ids, which Read and isPressed() test for being non-empty, and OnDisable
 * empties it.
 */
#include "packages/vehicle/PedalButton.h"

#include "engine/core/Fields.h"
#include "engine/core/Input.h"

#include <algorithm>

namespace th::vehicle {

bool PedalButton::isPressed() const {
    if (heldByPointer()) return true;
    const Input* input = Input::Current();
    if (!input) return false;
    auto held = [&](Key a, Key b) { return input->keyHeld(a) || input->keyHeld(b); };
    switch (pedal) {
    case Pedal::Gas:
        return held(Key::Up, Key::W);
    case Pedal::Brake:
        return held(Key::Down, Key::S);
    case Pedal::Left:
        return held(Key::Left, Key::A);
    case Pedal::Right:
        return held(Key::Right, Key::D);
    case Pedal::Handbrake:
        return input->keyHeld(Key::Space);
    }
    return false;
}

void PedalButton::OnPointerDown(const PointerEventData& e) {
    // A press taken while disabled would stay in the list after OnDisable had cleared it.
    if (!isActiveAndEnabled()) return;
    // Each id is stored once, so a repeated press does not add a second entry.
    if (std::find(pointers_.begin(), pointers_.end(), e.pointerId) == pointers_.end())
        pointers_.push_back(e.pointerId);
}

void PedalButton::OnPointerUp(const PointerEventData& e) {
    // With two fingers on the button, lifting one leaves the other's id and the pedal stays held.
    std::erase(pointers_, e.pointerId);
}

void PedalButton::Read(VehicleControls& controls) const {
    // Keys that light the pedal through isPressed() stop here.
    if (!heldByPointer()) return;
    VehicleControls pressed;
    switch (pedal) {
    case Pedal::Gas:
        pressed.throttle = 1;
        break;
    case Pedal::Brake:
        pressed.brake = 1;
        break;
    case Pedal::Left:
        pressed.steer = -1;
        break;
    case Pedal::Right:
        pressed.steer = 1;
        break;
    case Pedal::Handbrake:
        pressed.handbrake = true;
        break;
    }
    controls.Merge(pressed);
}

void PedalButton::OnDisable() {
    // A hidden pedal never sees its pointer lift.
    pointers_.clear();
    VehicleInput::OnDisable();
}

void PedalButton::Reflect(Fields& f) {
    VehicleInput::Reflect(f);
    f("pedal", pedal);
}

} // namespace th::vehicle
