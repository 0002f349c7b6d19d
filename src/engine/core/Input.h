#pragma once
// Pointer input (mouse and touches): what the platform layer reports, gathered per frame.
// Positions are screen pixels with the origin at the bottom-left corner and y up, the same
// space the UI lays out in (a window system that counts y down flips it when it feeds events).
//
// The platform layer, or a test, calls Queue as events arrive; BeginFrame, once at the start
// of each frame's input phase, makes them this frame's events. UiSystem calls BeginFrame for
// the Input it is given, so an app with widgets does not call it itself.

#include "engine/core/Math.h"

#include <vector>

namespace th {

enum class PointerPhase { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
    // 0 for the mouse and the first finger; each further finger keeps its own id while down.
    int pointerId = 0;
};

class Input {
public:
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

private:
    std::vector<PointerEvent> queued_;
    std::vector<PointerEvent> frameEvents_;
    Vector2 position_;
    bool held_ = false;
    bool wentDown_ = false;
    bool wentUp_ = false;
};

} // namespace th
