#pragma once
// What a component implements to receive pointer events from UiSystem. A press goes to the
// nearest enabled component at or above the hit graphic whose takesPress() is true; a drag to
// the nearest whose takesDrag() is true (they may differ: a button inside a scroll view). The
// press target gets OnPointerDown, then OnPointerUp and, if the pointer is released over the
// same target, OnPointerClick. Once the pointer has moved dragThreshold pixels the drag target
// gets OnBeginDrag, OnDrag for every move and OnEndDrag at release; a press target that is
// not also the drag target then gets its OnPointerUp at once and no click.
// Handlers check themselves whether they are interactable.

#include "engine/core/Math.h"

namespace th {

struct PointerEventData {
    int pointerId = 0;
    Vector2 position;      // screen pixels, origin bottom-left
    Vector2 pressPosition; // where this pointer went down
    Vector2 delta;         // since this pointer's previous event
};

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual bool takesPress() const { return false; }
    virtual bool takesDrag() const { return false; }
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
};

} // namespace th
