/*
 * Samples a route once into a sorted list of rough distances, which the queries then search
 * without further raycasts.
 */
#include "packages/vehicle/RoughGround.h"

#include "engine/physics/Physics.h"

#include <algorithm>

namespace th::vehicle {

void RoughGround::Survey(const Route& route, float height) {
    surveyed_ = &route;
    spots_.clear();
    for (float along = 0; along <= route.length(); along += 1) {
        Vector3 p = route.PointAt(along);
        RaycastHit hit;
        // The ray runs from 2 m above the route to 1 m below it. With height 0.04 and the route at
        // y = 10, a hit at 10.05 counts and one at 10.03 does not.
        if (Physics::Raycast(p + Vector3{0, 2, 0}, Vector3{0, -1, 0}, 3, hit) && !hit.rigidbody &&
            hit.point.y > p.y + height)
            spots_.push_back(along);
    }
}

bool RoughGround::Within(float from, float to) const {
    auto spot = std::lower_bound(spots_.begin(), spots_.end(), from);
    return spot != spots_.end() && *spot <= to;
}

float RoughGround::Next(float from) const {
    auto spot = std::lower_bound(spots_.begin(), spots_.end(), from);
    return spot == spots_.end() ? -1 : *spot;
}

} // namespace th::vehicle
