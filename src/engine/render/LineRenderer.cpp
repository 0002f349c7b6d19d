/*
 * Holds the shared debugDraw switch and exposes a line's points, colour and width.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Fields.h"

namespace th {

bool LineRenderer::debugDraw = false;

void LineRenderer::Reflect(Fields& f) {
    f("positions", positions);
    f("color", color);
    f("width", width);
}

} // namespace th
