#pragma once
// A scroll bar. value runs from 0 (start) to 1 (end) in its direction; size is the handle's
// share of the track (0..1, clamped). The value setter stores what it is given, unclamped (a
// scroll view pulled past its end reports values outside 0..1), and fires onValueChanged only
// when the value changes; only what is drawn is clamped: handleRect's anchors are set to span
// size of the track at the clamped value. Dragging (when it responds) moves the handle with
// the pointer and keeps the value within 0..1.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace th {

class UiRect;

enum class ScrollbarDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Scrollbar : public Selectable {
public:
    ScrollbarDirection direction = ScrollbarDirection::LeftToRight;
    Ref<UiRect> handleRect;
    Event<float> onValueChanged;

    float value() const { return value_; }
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    float size() const { return size_; }
    void SetSize(float size);

    bool takesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData&) override;
    void OnDrag(const PointerEventData& e) override;
    void Awake() override { UpdateHandle(); }
    void Reflect(Fields& f) override;

private:
    void Set(float value, bool notify);
    void UpdateHandle();
    int axis() const;
    bool reversed() const;

    float value_ = 0;
    float size_ = 0.2f;
    float dragStartValue_ = 0;
};

} // namespace th
