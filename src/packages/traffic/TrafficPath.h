#pragma once
// One road or footpath of the traffic network: a polyline through world points, open or closed
// (loop), with the road's width in metres (footpaths: 0). Traffic moves along it by distance.

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace th::traffic {

struct PathSample {
    Vector3 position;
    Vector3 direction; // unit, along the path's point order
};

class TrafficPath {
public:
    TrafficPath() = default;
    // Needs at least two points; a loop joins the last point back to the first.
    TrafficPath(std::string name, std::vector<Vector3> points, bool loop, float width);

    const std::string& name() const { return name_; }
    const std::vector<Vector3>& points() const { return points_; }
    bool loop() const { return loop_; }
    float width() const { return width_; }
    // Metres, including the closing segment of a loop.
    float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
    // The point `distance` metres from the first point: wrapped round a loop, clamped to the
    // ends of an open path.
    PathSample Sample(float distance) const;
    // Distance along the path of the path's point nearest to `world` (horizontal distance).
    float Nearest(Vector3 world) const;

private:
    std::string name_;
    std::vector<Vector3> points_;
    bool loop_ = false;
    float width_ = 0;
    std::vector<float> cumulative_; // distance at the end of each segment
};

} // namespace th::traffic
