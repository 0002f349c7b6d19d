#pragma once
// Clips what lies below its object to the object's rectangle, for drawing and for clicks: the
// viewport of a scroll view, so list entries scrolled out of sight cannot be pressed. Needs a
// UiRect on the same object (without one it clips to the parent's rectangle).

#include "engine/core/Behaviour.h"

namespace th {

class RectMask : public Behaviour {};

} // namespace th
