#pragma once
// A direction as seen from above: what steering and planning on a route compare, where a slope
// or a pitched bike must not shorten the way ahead.

#include "engine/core/Math.h"

namespace th::vehicle {

// `v` laid on the ground plane at unit length; zero when it points (nearly) straight up or down.
inline Vector3 Flat(Vector3 v) {
    v.y = 0;
    float length = v.Length();
    return length > 1e-4f ? v / length : Vector3{};
}

} // namespace th::vehicle
