#pragma once
// An editing aid: numbers an object's children and draws a line through them, in the debug
// drawing mode only (--debug-draw), never in normal play.

#include "engine/core/Behaviour.h"

namespace th {

class DrawLines : public Behaviour {
public:
    void Update() override;
};

} // namespace th
