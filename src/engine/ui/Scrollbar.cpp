/*
 * Keeps a value and a handle size and turns them into the handle's anchors whenever either
 * changes. A drag goes the other way: pointer movement becomes a value, which passes through the
 * same setter and so moves the handle and notifies listeners.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/UiRect.h"

namespace th {

int Scrollbar::axis() const {
    return direction == ScrollbarDirection::LeftToRight || direction == ScrollbarDirection::RightToLeft ? 0
                                                                                                        : 1;
}

bool Scrollbar::reversed() const {
    return direction == ScrollbarDirection::RightToLeft || direction == ScrollbarDirection::TopToBottom;
}

void Scrollbar::Set(float value, bool notify) {
    // Also ends the round trip when a listener sets the same value again.
    if (value == value_) return;
    value_ = value;
    UpdateHandle();
    if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float size) {
    size_ = Clamp01(size);
    UpdateHandle();
}

void Scrollbar::UpdateHandle() {
    if (!handleRect) return;
    // The handle can travel only the part of the track it does not fill. Size 0.2 and value 0.25
    // give a movement of 0.2, so it spans 0.2 to 0.4, or 0.6 to 0.8 when reversed.
    float movement = Clamp01(value_) * (1 - size_);
    float lo = reversed() ? 1 - movement - size_ : movement;
    float hi = lo + size_;
    UiRect& h = *handleRect;
    if (axis() == 0) {
        h.anchorMin = {lo, 0};
        h.anchorMax = {hi, 1};
    } else {
        h.anchorMin = {0, lo};
        h.anchorMax = {1, hi};
    }
}

void Scrollbar::OnBeginDrag(const PointerEventData&) {
    // Starts from the drawn position, since the stored value may lie outside 0..1.
    dragStartValue_ = Clamp01(value_);
}

void Scrollbar::OnDrag(const PointerEventData& e) {
    if (!respondsToPointer()) return;
    auto* track = gameObject().GetComponent<UiRect>();
    if (!track) return;
    Rect r = track->ScreenRect();
    float travel = (axis() == 0 ? r.width : r.height) * (1 - size_);
    // A handle that fills the track has nowhere to go, and dividing by its travel would fail.
    if (travel <= 0) return;
    float moved =
        (axis() == 0 ? e.position.x - e.pressPosition.x : e.position.y - e.pressPosition.y) / travel;
    SetValue(Clamp01(dragStartValue_ + (reversed() ? -moved : moved)));
}

void Scrollbar::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("value", value_);
    f("size", size_);
    size_ = Clamp01(size_);
    f("direction", direction);
    f("handleRect", handleRect);
    f("onValueChanged", onValueChanged);
    f.Handler("SetValue", &Scrollbar::SetValue);
}

} // namespace th
