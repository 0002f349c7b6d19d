#include "engine/core/Input.h"

namespace th {
namespace {

Input* current = nullptr;

} // namespace

Input::Input() {
    current = this;
}

Input::~Input() {
    if (current == this) current = nullptr;
}

Input* Input::Current() {
    return current;
}

void Input::SetGamepadAxis(GamepadAxis axis, float value) {
    bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    axes_[size_t(axis)] = Clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

void Input::BeginFrame() {
    frameEvents_.swap(queued_);
    queued_.clear();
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
