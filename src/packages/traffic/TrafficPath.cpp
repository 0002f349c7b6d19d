/*
 * Stores a polyline with the running total of its segment lengths, so Sample can turn a distance
 * into a point by binary search and Nearest can turn a point back into a distance. Both rely on
 * cumulative_ having one entry per segment, built in the constructor.
 */
#include "packages/traffic/TrafficPath.h"

#include <algorithm>
#include <cmath>

namespace th::traffic {

TrafficPath::TrafficPath(std::string name, std::vector<Vector3> points, bool loop, float width)
    : name_(std::move(name)), points_(std::move(points)), loop_(loop), width_(width) {
    // Four points make four segments on a loop and three on an open path; the modulo below joins
    // the last point to the first.
    size_t segments = loop_ ? points_.size() : points_.size() - 1;
    float total = 0;
    for (size_t i = 0; i < segments; ++i) {
        total += Vector3::Distance(points_[i], points_[(i + 1) % points_.size()]);
        cumulative_.push_back(total);
    }
}

PathSample TrafficPath::Sample(float distance) const {
    float total = length();
    if (total <= 0) return {points_.empty() ? Vector3{} : points_.front(), Vector3::Forward()};
    if (loop_) {
        // fmod keeps the sign: on a loop of 100, -30 stays -30 here and becomes 70 below.
        distance = std::fmod(distance, total);
        if (distance < 0) distance += total;
    } else {
        distance = std::clamp(distance, 0.0f, total);
    }
    // Finds the first segment that ends at or beyond distance. With ends {10, 25}, 16 falls in
    // segment 1, where start is 10, span 15 and t 0.4.
    size_t segment =
        size_t(std::lower_bound(cumulative_.begin(), cumulative_.end(), distance) - cumulative_.begin());
    segment = std::min(segment, cumulative_.size() - 1);
    Vector3 a = points_[segment];
    Vector3 b = points_[(segment + 1) % points_.size()];
    float start = segment == 0 ? 0 : cumulative_[segment - 1];
    float span = cumulative_[segment] - start;
    // Repeated points give a span of 0, which must not be divided by.
    float t = span > 0 ? (distance - start) / span : 0;
    Vector3 direction = span > 0 ? (b - a) / span : Vector3::Forward();
    return {Vector3::Lerp(a, b, t), direction};
}

float TrafficPath::Nearest(Vector3 world) const {
    float best = 0, bestSquared = INFINITY;
    for (size_t i = 0; i < cumulative_.size(); ++i) {
        Vector3 a = points_[i], b = points_[(i + 1) % points_.size()];
        float dx = b.x - a.x, dz = b.z - a.z;
        float span2 = dx * dx + dz * dz;
        float t =
            span2 > 0 ? std::clamp(((world.x - a.x) * dx + (world.z - a.z) * dz) / span2, 0.0f, 1.0f) : 0;
        float px = a.x + dx * t - world.x, pz = a.z + dz * t - world.z;
        float d2 = px * px + pz * pz;
        if (d2 < bestSquared) {
            bestSquared = d2;
            // t comes from the horizontal projection but is applied to the full segment length, so
            // the result can be passed to Sample.
            float start = i == 0 ? 0 : cumulative_[i - 1];
            best = start + (cumulative_[i] - start) * t;
        }
    }
    return best;
}

} // namespace th::traffic
