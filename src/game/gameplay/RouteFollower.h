#pragma once
// Follows a vehicle along a mission's route: the distance along the route of the point nearest
// to it, looked for near the last reading, so a route that bends back close to itself does not
// make the count jump. A reading far from the last (the vehicle put back at the start) looks
// along the whole route again.

#include "engine/core/Math.h"
#include "packages/vehicle/Route.h"

namespace th {

class RouteFollower {
public:
    // Metres along `route` of the point nearest to `at`; also kept as progress().
    float Follow(const vehicle::Route& route, Vector3 at);
    // Metres along the route at the last reading; negative before the first.
    float progress() const { return progress_; }
    // Metres across the ground from `at` to the route's point `along` metres from its start.
    static float OffRoute(const vehicle::Route& route, float along, Vector3 at);
    // The way the route runs at `along` metres, level (y = 0) and of unit length, over 2 m
    // either side; zero where it has no length.
    static Vector3 Direction(const vehicle::Route& route, float along);

private:
    float progress_ = -1;
};

} // namespace th
