/*
 * While debug drawing is on, copies the children's world positions, in sibling order, into the
 * line renderer on the same object each frame.
 */
#include "game/gameplay/DrawLines.h"

#include "engine/core/GameObject.h"
#include "engine/render/LineRenderer.h"

#include <string>

namespace th {

void DrawLines::Update() {
    if (!LineRenderer::debugDraw) return;
    auto* line = gameObject().GetComponent<LineRenderer>();
    if (!line) return;
    int count = transform().childCount();
    // Shrinks as well as grows, so a removed child leaves no stale point behind.
    line->positions.resize(size_t(count));
    for (int i = 0; i < count; ++i) {
        Transform* child = transform().GetChild(i);
        std::string name = std::to_string(i);
        if (child->gameObject().name() != name) child->gameObject().SetName(name);
        if (!(line->positions[size_t(i)] == child->position())) line->positions[size_t(i)] = child->position();
    }
}

} // namespace th
