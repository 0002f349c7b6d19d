/*
 * Turns the child objects into a polyline with a running distance per point, and answers questions
 * about it by distance along the way. Awake has to run before the queries mean anything, as they
 * work on its copy of the positions. Curvature and Grade are estimated from points sampled with
 * PointAt, and Progress goes the other way, from a world position to a distance.
 */
#include "packages/vehicle/Route.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace th::vehicle {
namespace {
Ref<Route>& CurrentRoute() {
    static Ref<Route> route;
    return route;
}
} // namespace

void Route::Awake() {
    points_.clear();
    along_.clear();
    for (int i = 0; i < transform().childCount(); ++i) {
        points_.push_back(transform().GetChild(i)->position());
        // Kept index for index with points_ and never decreasing, which the binary search in
        // PointAt needs. Points 3 m and then 4 m apart give 0, 3, 7.
        along_.push_back(i == 0 ? 0 : along_.back() + Vector3::Distance(points_[size_t(i) - 1], points_.back()));
    }
    CurrentRoute() = this;
}

void Route::OnDestroy() {
    // A route woken later may have taken the place already, and must keep it.
    if (CurrentRoute() == this) CurrentRoute() = nullptr;
}

Route* Route::Current() { return CurrentRoute().Get(); }

float Route::length() const { return along_.empty() ? 0 : along_.back(); }

Vector3 Route::PointAt(float distance) const {
    if (points_.empty()) return {};
    // The first point further along than `distance`: the segment ends there.
    size_t i = size_t(std::upper_bound(along_.begin(), along_.end(), distance) - along_.begin());
    if (i == 0) return points_.front();
    if (i == points_.size()) return points_.back();
    float segment = along_[i] - along_[i - 1];
    // With points at 0, 10 and 30 m, a distance of 15 falls in the second segment at (15 - 10) /
    // 20 = 0.25.
    return Vector3::Lerp(points_[i - 1], points_[i], segment > 0 ? (distance - along_[i - 1]) / segment : 0);
}

float Route::Progress(Vector3 world) const {
    return Progress(world, 0, std::numeric_limits<float>::infinity());
}

float Route::Progress(Vector3 world, float near, float window) const {
    float best = std::numeric_limits<float>::max(), bestAlong = 0, along = 0;
    for (size_t i = 1; i < points_.size(); ++i) {
        Vector3 a = points_[i - 1], b = points_[i];
        Vector3 ab = b - a;
        float segment = ab.Length();
        // The projection onto the segment as a share of its length, clamped so that the nearest
        // point never leaves the segment.
        float t = segment > 0 ? Clamp01(Vector3::Dot(world - a, ab) / (segment * segment)) : 0;
        float here = along + t * segment;
        float d = Vector3::Distance(world, a + ab * t);
        // The strict comparison lets the earlier segment win a tie.
        if (d < best && std::fabs(here - near) <= window) {
            best = d;
            bestAlong = here;
        }
        along += segment;
    }
    return bestAlong;
}

float Route::Curvature(float distance, float span) const {
    Vector3 a = PointAt(distance - span), b = PointAt(distance), c = PointAt(distance + span);
    Vector3 u{b.x - a.x, 0, b.z - a.z}, v{c.x - b.x, 0, c.z - b.z};
    float lu = u.Length(), lv = v.Length();
    // PointAt clamps at the ends of the route, so one chord can shrink to nothing there and has no
    // usable heading.
    if (lu < 0.1f || lv < 0.1f) return 0;
    float turn = std::atan2(u.x * v.z - u.z * v.x, u.x * v.x + u.z * v.z);
    // The turn between the chords over their mean length: 0.3 rad with chords of 3 m gives 0.1 per
    // metre, a bend of 10 m radius.
    return std::fabs(turn) / ((lu + lv) / 2);
}

float Route::Grade(float distance, float span) const {
    Vector3 a = PointAt(distance - span), b = PointAt(distance + span);
    float run = std::hypot(b.x - a.x, b.z - a.z);
    return run > 0.1f ? (b.y - a.y) / run : 0;
}

void Route::Reflect(Fields& f) { f("lookAhead", lookAhead); }

} // namespace th::vehicle
