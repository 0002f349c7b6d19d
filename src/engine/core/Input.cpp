#include "engine/core/Input.h"

namespace th {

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
