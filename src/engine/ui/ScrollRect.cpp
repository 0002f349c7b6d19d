/*
 * Slides the content by changing its anchored position, with all measuring done in screen pixels
 * against the view's rectangle. A drag remembers the start position; each move is applied from
 * there and then limited by the movement type. LateUpdate brings content that is out of bounds
 * back once no drag is running. Scroll bars are tied both ways while the component is enabled:
 * their change events set the normalized position, and UpdateScrollbars writes size and value back
 * without events.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiRect.h"

#include <cmath>

namespace th {
namespace {

float& Axis(Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}
float Axis(const Vector2& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// How far the content follows a pull of `over` pixels past its end: less and less the further
// it goes, never more than the viewport's size.
float Rubber(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    // In a 400 pixel view a pull of 100 gives 1 - 1 / 1.1375, about 0.12 of the view, so the
    // content follows by some 48 pixels. The sign of the pull is kept.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

} // namespace

Rect ScrollRect::viewRect() const {
    if (viewport) return viewport->ScreenRect();
    return UiFrame::Of(gameObject(), Screen::size()).screenRect();
}

float ScrollRect::NormalizedPosition(int axis) const {
    if (!content) return 0;
    Rect view = viewRect();
    Rect c = content->ScreenRect();
    float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
    float lead = Axis(view.min(), axis) - Axis(c.min(), axis);
    // Content that fits has no range to divide by, so the result is just one end or the other.
    // Otherwise, 1000 pixels of content in a 400 pixel view hide 600, and a lead of 150 gives
    // 0.25.
    if (hidden <= 0) return lead > 0 ? 1.0f : 0.0f;
    return lead / hidden;
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalizedPosition(0, p.x);
    SetNormalizedPosition(1, p.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    if (!content) return;
    Rect view = viewRect();
    Rect c = content->ScreenRect();
    float hidden = Axis(c.size(), axis) - Axis(view.size(), axis);
    // The inverse of NormalizedPosition: with 600 pixels hidden, 0.25 puts the content's low edge
    // 150 pixels before the view's.
    float wantedMin = Axis(view.min(), axis) - value * hidden;
    MoveContent(axis, wantedMin - Axis(c.min(), axis));
    UpdateScrollbars();
}

float ScrollRect::OutOfBounds(int axis) const {
    if (!content) return 0;
    Rect view = viewRect();
    Rect c = content->ScreenRect();
    float viewMin = Axis(view.min(), axis), viewSize = Axis(view.size(), axis);
    float lo = Axis(c.min(), axis), size = Axis(c.size(), axis);
    // Small content is treated as if padded to the view's size around its pivot, which leaves one
    // resting place. With a view of 400, content of 100 and pivot 0.5, that is 150 pixels in from
    // the low edge.
    if (size < viewSize) {
        lo -= (viewSize - size) * Axis(content->pivot, axis);
        size = viewSize;
    }
    if (lo > viewMin) return viewMin - lo;
    if (lo + size < viewMin + viewSize) return viewMin + viewSize - (lo + size);
    return 0;
}

void ScrollRect::MoveContent(int axis, float pixels) {
    if (!content || pixels == 0) return;
    GameObject* parent = content->gameObject().parent();
    UiFrame frame = parent ? UiFrame::Of(*parent, Screen::size()) : UiFrame{};
    float scale = Axis(frame.scale, axis);
    // Anchored positions are in the parent's units, so pixels are divided by its scale; at zero
    // scale no move could be expressed.
    if (scale == 0) return;
    Axis(content->anchoredPosition, axis) += pixels / scale;
}

void ScrollRect::UpdateScrollbars() {
    if (!content) return;
    Rect view = viewRect();
    Rect c = content->ScreenRect();
    syncedContent_ = c.size();
    syncedView_ = view.size();
    Scrollbar* bars[2] = {horizontalScrollbar_.Get(), verticalScrollbar_.Get()};
    for (int axis = 0; axis < 2; ++axis) {
        Scrollbar* bar = bars[axis];
        if (!bar) continue;
        float contentSize = Axis(c.size(), axis);
        bar->SetSize(contentSize > 0 ? Axis(view.size(), axis) / contentSize : 1);
        // An event here would call back into SetNormalizedPosition and move the content again.
        bar->SetValueWithoutNotify(NormalizedPosition(axis));
    }
}

void ScrollRect::OnBeginDrag(const PointerEventData&) {
    if (!content || !isActiveAndEnabled()) return;
    dragging_ = true;
    contentStart_ = content->anchoredPosition;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    if (!dragging_ || !content) return;
    bool axes[2] = {horizontal, vertical};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) continue;
        // Each move restarts from where the drag began and applies the whole pull, so the
        // resistance below never builds on an already reduced position.
        Axis(content->anchoredPosition, axis) = Axis(contentStart_, axis);
        MoveContent(axis, Axis(e.position, axis) - Axis(e.pressPosition, axis));
        // Still the unresisted distance. Pulled 100 pixels past the low end of a 400 pixel view,
        // over is -100 and the elastic branch moves back about 52, leaving 48.
        float over = OutOfBounds(axis);
        if (movementType == MovementType::Clamped)
            MoveContent(axis, over);
        else if (movementType == MovementType::Elastic && over != 0)
            MoveContent(axis, over - Rubber(over, Axis(viewRect().size(), axis)));
    }
    UpdateScrollbars();
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    // Catches content or view resized from elsewhere, which no drag or scroll bar would report.
    bool moved = content->ScreenRect().size() != syncedContent_ || viewRect().size() != syncedView_;
    if (dragging_ || movementType == MovementType::Unrestricted) {
        if (moved) UpdateScrollbars();
        return;
    }
    // Covers both axes, even one that is switched off for dragging.
    for (int axis = 0; axis < 2; ++axis) {
        float over = OutOfBounds(axis);
        if (over == 0) continue;
        // Closes a share of the gap that depends on frame time: with elasticity 0.1, a 16 ms frame
        // covers about 47% of it. Half a pixel or less, or an elasticity of 0, is closed in one
        // step.
        if (movementType == MovementType::Elastic && std::fabs(over) > 0.5f && elasticity > 0)
            over *= 1 - std::exp(-Time::UnscaledDeltaTime() * 4 / elasticity);
        MoveContent(axis, over);
        moved = true;
    }
    if (moved) UpdateScrollbars();
}

void ScrollRect::Link(Scrollbar* bar, int axis, bool on) {
    if (!bar) return;
    auto handler =
        axis == 0 ? &ScrollRect::SetHorizontalNormalizedPosition : &ScrollRect::SetVerticalNormalizedPosition;
    if (on)
        bar->onValueChanged.Add(this, handler);
    else
        bar->onValueChanged.Remove(this, handler);
}

void ScrollRect::SetScrollbar(int axis, Scrollbar* bar) {
    Ref<Scrollbar>& slot = axis == 0 ? horizontalScrollbar_ : verticalScrollbar_;
    bool live = isActiveAndEnabled();
    // The old bar must be unlinked while the slot still holds it. On a disabled component nothing
    // is linked yet, and OnEnable does it later.
    if (live) Link(slot.Get(), axis, false);
    slot = bar;
    if (!live) return;
    Link(bar, axis, true);
    UpdateScrollbars();
}

void ScrollRect::OnEnable() {
    Link(horizontalScrollbar_.Get(), 0, true);
    Link(verticalScrollbar_.Get(), 1, true);
    UpdateScrollbars();
}

void ScrollRect::OnDisable() {
    Link(horizontalScrollbar_.Get(), 0, false);
    Link(verticalScrollbar_.Get(), 1, false);
    // A drag cut off by disabling must not resume, so later OnDrag calls are ignored until a new
    // one begins.
    dragging_ = false;
}

void ScrollRect::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("content", content);
    f("viewport", viewport);
    f("horizontal", horizontal);
    f("vertical", vertical);
    f("movementType", movementType);
    f("elasticity", elasticity);
    f("horizontalScrollbar", horizontalScrollbar_);
    f("verticalScrollbar", verticalScrollbar_);
    f.Handler("SetHorizontalNormalizedPosition", &ScrollRect::SetHorizontalNormalizedPosition);
    f.Handler("SetVerticalNormalizedPosition", &ScrollRect::SetVerticalNormalizedPosition);
}

} // namespace th
