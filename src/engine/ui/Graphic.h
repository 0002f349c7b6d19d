#pragma once
// Base of what a canvas draws (Text, Image, RawImage). A graphic fills its object's UiRect and
// is drawn after its parent and earlier siblings, so later ones lie on top. With raycastTarget
// on, an enabled graphic on an active object is what a click hits; the click then goes to the
// nearest widget at or above it (see UiSystem). A graphic that is hit but belongs to no widget
// still swallows the click, which is how a panel's background stops clicks reaching the menu
// behind it.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace th {

class Canvas;

class Graphic : public Behaviour {
public:
    Color color;
    bool raycastTarget = true;

    // An extra opacity that widgets set on their parts at run time (a toggle shows its check
    // mark with 1 and hides it with 0). Not saved in scene files.
    float canvasAlpha() const { return canvasAlpha_; }
    void SetCanvasAlpha(float alpha) { canvasAlpha_ = Clamp01(alpha); }
    // Colour alpha x canvasAlpha x the groups' alpha: the opacity the renderer draws with.
    float drawnAlpha() const;

    Rect ScreenRect() const;
    // The root canvas this graphic draws on, or null when it is under none.
    Canvas* canvas() const;

    void Reflect(Fields& f) override;

private:
    float canvasAlpha_ = 1;
};

} // namespace th
