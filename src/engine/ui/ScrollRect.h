#pragma once
// A scroll view: dragging it moves its content inside the viewport (the content's parent
// rectangle, usually an object with a RectMask). Only the axes switched on move.
// normalizedPosition is 0 when the content's left (bottom) edge is at the viewport's left
// (bottom) edge and 1 when its right (top) edge is at the viewport's right (top) edge;
// pulling past an end gives values outside 0..1.
//
// movementType decides what happens past the ends: Unrestricted lets the content go anywhere,
// Clamped stops it at the ends, Elastic lets a drag pull it past them with growing resistance
// and, once released, brings it back within about `elasticity` seconds of real time (so it
// settles while the game is paused). A content smaller than the viewport rests where its pivot
// puts it. There is no fling: the content stops when the pointer lets go.
//
// The scroll bars follow the content (size: the share of the content in view; value: the
// normalized position, set without events) and dragging a scroll bar moves the content.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Rect.h"

namespace th {

class Scrollbar;
class UiRect;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Behaviour, public PointerHandler {
public:
    Ref<UiRect> content;
    // Null: this object's own rectangle.
    Ref<UiRect> viewport;
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;

    Scrollbar* horizontalScrollbar() const { return horizontalScrollbar_.Get(); }
    Scrollbar* verticalScrollbar() const { return verticalScrollbar_.Get(); }
    void SetHorizontalScrollbar(Scrollbar* bar) { SetScrollbar(0, bar); }
    void SetVerticalScrollbar(Scrollbar* bar) { SetScrollbar(1, bar); }

    Vector2 normalizedPosition() const { return {NormalizedPosition(0), NormalizedPosition(1)}; }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(0, value); }
    float verticalNormalizedPosition() const { return NormalizedPosition(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(1, value); }
    bool dragging() const { return dragging_; }

    bool takesDrag() const override { return true; }
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData&) override { dragging_ = false; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    Rect viewRect() const;
    float NormalizedPosition(int axis) const;
    void SetNormalizedPosition(int axis, float value);
    // Screen pixels the content would have to move along an axis to be within bounds.
    float OutOfBounds(int axis) const;
    void MoveContent(int axis, float pixels);
    void UpdateScrollbars();
    void SetScrollbar(int axis, Scrollbar* bar);
    void Link(Scrollbar* bar, int axis, bool on);

    Ref<Scrollbar> horizontalScrollbar_;
    Ref<Scrollbar> verticalScrollbar_;
    bool dragging_ = false;
    Vector2 contentStart_;
    // The content and view sizes the scrollbars were last sized for: a list filled or resized
    // in code moves nothing, and its bars would keep the old proportions until the next scroll.
    Vector2 syncedContent_{-1, -1};
    Vector2 syncedView_{-1, -1};
};

} // namespace th
