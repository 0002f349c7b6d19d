#pragma once
// A polyline through world points, for editing aids drawn in the debug drawing mode
// (--debug-draw); the normal game draws none of them.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace th {

class LineRenderer : public Behaviour {
public:
    std::vector<Vector3> positions;
    Color color{1, 0.9f, 0.2f, 1};
    float width = 0.2f;

    // Whether editing aids run and draw: off unless the app was started with --debug-draw.
    static bool debugDraw;

    void Reflect(Fields& f) override;
};

} // namespace th
