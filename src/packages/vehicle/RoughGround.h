#pragma once
// Where a route is rough: the spots along it where something stands out of its surface by more
// than a given height (a log, a ramp, a step at a bridge). Found by looking down on the route
// every metre, once per route; the drivers slow down around these spots.

#include "engine/core/Ref.h"
#include "packages/vehicle/Route.h"

#include <vector>

namespace th::vehicle {

class RoughGround {
public:
    // Looks the route over (physics raycasts, so after its ground is in the world). Bodies
    // with a Rigidbody (the rig itself, cargo, traffic) do not count as ground.
    void Survey(const Route& route, float height);
    // Whether `route` is the one surveyed last (and still present).
    bool Surveyed(const Route& route) const { return surveyed_.Get() == &route; }
    // Whether a rough spot lies from `from` to `to` metres along the route.
    bool Within(float from, float to) const;
    // The first rough spot at `from` metres along the route or beyond, or a negative number.
    float Next(float from) const;

private:
    Ref<const Route> surveyed_;
    std::vector<float> spots_; // distances along the route, in order
};

} // namespace th::vehicle
