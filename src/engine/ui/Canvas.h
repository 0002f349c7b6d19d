#pragma once
// The root of a UI tree: its object covers the whole screen, and the UiRects below it lay out
// in canvas units. One canvas unit is scaleFactor() pixels, chosen so that a layout made for
// referenceResolution fits any screen shape:
//   matchWidthOrHeight 0   scale by screen width / reference width
//                      1   scale by screen height / reference height
//                 between   a blend of the two (in log space, so 0.5 treats a screen twice as
//                           wide and one twice as tall alike)
// With a 1920x1080 reference and 0.5, a 2400x1080 (20:9) phone gets a little more width and a
// 1024x768 (4:3) tablet a little more height than the reference, and both see every corner.
//
// A canvas below another canvas is not a root: it lays out with its UiRect like any widget and
// draws and takes clicks as part of the canvas above it. Among root canvases, a higher
// sortOrder draws on top and takes clicks first; on a tie the one found later in the scenes
// (active scene, then the objects that survive loads) is on top.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace th {

class Canvas : public Behaviour {
public:
    Vector2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0.5f;
    int sortOrder = 0;

    // Pixels per canvas unit on a screen of this size (Screen::size() when not given).
    float ScaleFactorFor(Vector2 screenSize) const;
    float scaleFactor() const;
    // Whether no canvas sits above this one.
    bool isRootCanvas() const;

    // Root canvases that are enabled and active, bottom first (the order to draw them in).
    static std::vector<Canvas*> InDrawOrder();

    void Reflect(Fields& f) override;
};

} // namespace th
