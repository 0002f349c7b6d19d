/*
 * Works out a graphic's opacity, screen rectangle and root canvas by walking the object tree on
 * each call, so a change higher up shows at the next query.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiRect.h"

namespace th {

float Graphic::drawnAlpha() const {
    return Clamp01(color.a) * canvasAlpha_ * CanvasGroup::AlphaAt(gameObject());
}

Rect Graphic::ScreenRect() const {
    return UiFrame::Of(gameObject(), Screen::size()).screenRect();
}

Canvas* Graphic::canvas() const {
    Canvas* found = nullptr;
    // Keeps climbing after a match, so with nested canvases the outermost one wins.
    for (GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

void Graphic::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("color", color);
    f("raycastTarget", raycastTarget);
}

} // namespace th
