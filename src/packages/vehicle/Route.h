#pragma once
// A mission's route: the way from the start to the finish as a list of world points, in order.
// The waypoints are the children of the object the Route is on (so content places them like
// any object), read once when it wakes. The minimap draws it; the autopilot drives it.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace th::vehicle {

class Route : public Behaviour {
public:
    // Metres: how far ahead of the vehicle the autopilot aims along the route.
    float lookAhead = 7;

    void Awake() override;
    const std::vector<Vector3>& points() const { return points_; }
    // Total length of the polyline, metres.
    float length() const;
    // The point `distance` metres along the route (clamped to its ends).
    Vector3 PointAt(float distance) const;
    // Distance along the route of the point on it nearest to `world`. With a window, only the
    // stretch within `window` metres of `near` counts: a route that bends back close to itself
    // does not make a vehicle jump ahead or back.
    float Progress(Vector3 world) const;
    float Progress(Vector3 world, float near, float window) const;
    // How sharply the route turns at `distance`: radians per metre, over `span` metres either side.
    float Curvature(float distance, float span = 3) const;
    // Rise over run at `distance` (negative downhill), over `span` metres either side.
    float Grade(float distance, float span = 3) const;

    // The Route in the active scene woken last, or null.
    static Route* Current();
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    std::vector<Vector3> points_;
    std::vector<float> along_; // distance from the start to each point

};

} // namespace th::vehicle
