/*
 * Computes where widgets land on screen from their anchors, pivots and scales. Of climbs to the
 * root canvas, or to the topmost object, and applies Within on the way back down; code already
 * walking the tree can call Within directly. The UiRect queries rebuild this chain on each call,
 * so they see the current layout.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace th {

UiFrame UiFrame::Of(const GameObject& object, Vector2 screenSize) {
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        float s = canvas->ScaleFactorFor(screenSize);
        // Dividing by the scale expresses the screen in canvas units: 1920 x 1080 at scale 2 is a
        // 960 x 540 area.
        return {{0, 0}, {s, s}, {0, 0, screenSize.x / s, screenSize.y / s}};
    }
    UiFrame parent = object.parent() ? Of(*object.parent(), screenSize)
                                     : UiFrame{{0, 0}, {1, 1}, {0, 0, screenSize.x, screenSize.y}};
    return Within(parent, object);
}

UiFrame UiFrame::Within(const UiFrame& parent, const GameObject& object) {
    auto* r = object.GetComponent<UiRect>();
    // An object without a UiRect is transparent to layout: its children anchor to the parent's
    // frame.
    if (!r) return parent;
    Vector2 pMin = parent.rect.min();
    Vector2 pSize = parent.rect.size();
    Vector2 aMin{pMin.x + pSize.x * r->anchorMin.x, pMin.y + pSize.y * r->anchorMin.y};
    Vector2 aMax{pMin.x + pSize.x * r->anchorMax.x, pMin.y + pSize.y * r->anchorMax.y};
    Vector2 span = aMax - aMin;
    // With equal anchors the span is 0 and sizeDelta is the size itself. With anchors 0 and 1 in a
    // parent 400 wide, a sizeDelta of -20 gives 380.
    Vector2 size = span + r->sizeDelta;
    Vector2 pivotAt{aMin.x + span.x * r->pivot.x + r->anchoredPosition.x,
                    aMin.y + span.y * r->pivot.y + r->anchoredPosition.y};
    Vector3 s = object.transform().localScale();
    // The rectangle is stored relative to the pivot, so scaling leaves the pivot in place: width
    // 100 with pivot 0.5 runs from -50 to 50.
    return {parent.ToScreen(pivotAt),
            {parent.scale.x * s.x, parent.scale.y * s.y},
            {-size.x * r->pivot.x, -size.y * r->pivot.y, size.x, size.y}};
}

Rect UiRect::ScreenRect() const {
    return ScreenRectFor(Screen::size());
}
Rect UiRect::ScreenRectFor(Vector2 screenSize) const {
    return UiFrame::Of(gameObject(), screenSize).screenRect();
}
Vector2 UiRect::size() const {
    return UiFrame::Of(gameObject(), Screen::size()).rect.size();
}

void UiRect::Reflect(Fields& f) {
    Component::Reflect(f);
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("anchoredPosition", anchoredPosition);
    f("sizeDelta", sizeDelta);
}

} // namespace th
