#pragma once
// The UI hit test: the graphic a click at a screen point lands on. Canvases are tried from the
// top (see Canvas.h); within a canvas, later siblings and children lie on top of earlier ones
// and of their parent. A graphic counts if it is enabled on an active object, has
// raycastTarget on, contains the point, lies inside every RectMask above it, and no canvas
// group above it has blocksRaycasts off. An open drop-down list is not part of this test
// (UiSystem gives it the press first).

#include "engine/core/Math.h"

namespace th {

class Graphic;

// Null when the point hits no graphic.
Graphic* RaycastUi(Vector2 screenPoint);

} // namespace th
