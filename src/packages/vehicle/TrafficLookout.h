#pragma once
// Looking out for traffic ahead of a bike: three rays along the ground in front of it (left,
// middle, right of its width) find colliders tagged "Vehicle", "Human" or "Player" (another
// bike), whether the tag is on the collider's object or on the body it belongs to.

#include "engine/core/Transform.h"

namespace th::vehicle {

// Metres from the bike's nose to the nearest traffic ahead within `range`, or a negative number.
float TrafficAhead(const Transform& bike, float range);

} // namespace th::vehicle
