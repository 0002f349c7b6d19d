#include "packages/vehicle/Route.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <algorithm>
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
    for (int i = 0; i < transform().childCount(); ++i) points_.push_back(transform().GetChild(i)->position());
    CurrentRoute() = this;
}

void Route::OnDestroy() {
    if (CurrentRoute() == this) CurrentRoute() = nullptr;
}

Route* Route::Current() { return CurrentRoute().Get(); }

float Route::length() const {
    float total = 0;
    for (size_t i = 1; i < points_.size(); ++i) total += Vector3::Distance(points_[i - 1], points_[i]);
    return total;
}

Vector3 Route::PointAt(float distance) const {
    if (points_.empty()) return {};
    float left = std::max(0.0f, distance);
    for (size_t i = 1; i < points_.size(); ++i) {
        float segment = Vector3::Distance(points_[i - 1], points_[i]);
        if (left <= segment && segment > 0) return Vector3::Lerp(points_[i - 1], points_[i], left / segment);
        left -= segment;
    }
    return points_.back();
}

float Route::Progress(Vector3 world) const {
    float best = std::numeric_limits<float>::max(), bestAlong = 0, along = 0;
    for (size_t i = 1; i < points_.size(); ++i) {
        Vector3 a = points_[i - 1], b = points_[i];
        Vector3 ab = b - a;
        float segment = ab.Length();
        float t = segment > 0 ? Clamp01(Vector3::Dot(world - a, ab) / (segment * segment)) : 0;
        float d = Vector3::Distance(world, a + ab * t);
        if (d < best) {
            best = d;
            bestAlong = along + t * segment;
        }
        along += segment;
    }
    return bestAlong;
}

void Route::Reflect(Fields& f) { f("lookAhead", lookAhead); }

} // namespace th::vehicle
