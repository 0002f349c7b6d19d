/*
 * Walks each canvas's object tree in the reverse of drawing order and returns the first graphic
 * that accepts the point. Each step tests an object's children before the object itself, and hands
 * its frame down to them.
 */
#include "engine/ui/Raycast.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiRect.h"

namespace th {
namespace {

// Frames are passed down so each object's rectangle is worked out once.
Graphic* TopmostIn(const GameObject& object, const UiFrame& frame, Vector2 p) {
    if (!object.activeSelf()) return nullptr;
    if (auto* nested = object.GetComponent<Canvas>(); nested && !nested->enabled()) return nullptr;
    Rect rect = frame.screenRect();
    bool inside = rect.Contains(p);
    // A missed mask ends the whole branch, the object's own graphics included.
    if (auto* mask = object.GetComponent<RectMask>(); mask && mask->enabled() && !inside) return nullptr;

    auto& children = object.children();
    for (size_t i = children.size(); i-- > 0;) {
        const GameObject& child = *children[i];
        if (Graphic* hit = TopmostIn(child, UiFrame::Within(frame, child), p)) return hit;
    }
    // Checked only after the children, because without a mask they may stick out of this rectangle
    // and still be hit.
    if (!inside) return nullptr;
    for (Graphic* g : object.GetComponents<Graphic>())
        if (g->raycastTarget && g->isActiveAndEnabled() && CanvasGroup::RaycastsAllowedAt(object)) return g;
    return nullptr;
}

} // namespace

Graphic* RaycastUi(Vector2 screenPoint) {
    std::vector<Canvas*> canvases = Canvas::InDrawOrder();
    for (size_t i = canvases.size(); i-- > 0;) {
        GameObject& root = canvases[i]->gameObject();
        if (Graphic* hit = TopmostIn(root, UiFrame::Of(root, Screen::size()), screenPoint)) return hit;
    }
    return nullptr;
}

} // namespace th
