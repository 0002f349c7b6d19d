#pragma once
// Where a widget sits inside its parent's rectangle, in canvas units (see Canvas.h), y up.
//
// The anchors are fractions of the parent's rectangle (0,0 its bottom-left, 1,1 its top-right).
// Equal anchors pin the widget to one point of the parent: sizeDelta is then its size and
// anchoredPosition the offset of its pivot from that point. Anchors apart stretch the widget
// with the parent: sizeDelta is then what it adds to the anchors' span (negative for margins).
// The pivot is the fraction of the widget's own rectangle that anchoredPosition places; the
// object's Transform local scale (x, y) scales the widget and everything below it about the
// pivot. Rotation and the Transform's position play no part.
//
// The parent rectangle is that of the nearest ancestor with a UiRect, or the whole canvas.
// Objects without a UiRect pass their parent's rectangle on unchanged.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace th {

// How one object's local UI units map to screen pixels: a local point p is at
// origin + scale * p on the screen, and rect is the object's rectangle in local units
// (relative to its pivot for a UiRect, the whole canvas for a canvas).
struct UiFrame {
    Vector2 origin;
    Vector2 scale{1, 1};
    Rect rect;

    Vector2 ToScreen(Vector2 local) const {
        return {origin.x + scale.x * local.x, origin.y + scale.y * local.y};
    }
    Rect screenRect() const { return Rect::MinMax(ToScreen(rect.min()), ToScreen(rect.max())); }

    // The frame of any object on a screen of this size (an object under no canvas lays out in
    // a frame the size of the screen, at one pixel per unit).
    static UiFrame Of(const GameObject& object, Vector2 screenSize);
    // The frame of an object that is not a root canvas, given its parent's frame.
    static UiFrame Within(const UiFrame& parent, const GameObject& object);
};

class UiRect : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100, 100};

    // The widget's rectangle in screen pixels, on the current Screen or one of the given size.
    Rect ScreenRect() const;
    Rect ScreenRectFor(Vector2 screenSize) const;
    // Its size in its own units (before its scale), e.g. the width a text has to fit in.
    Vector2 size() const;

    void Reflect(Fields& f) override;
};

} // namespace th
