#include "game/gameplay/RouteFollower.h"

#include <cmath>

namespace th {
namespace {

// How far along the route the vehicle may have moved between two readings.
constexpr float kProgressWindow = 40;

} // namespace

float RouteFollower::OffRoute(const vehicle::Route& route, float along, Vector3 at) {
    Vector3 nearest = route.PointAt(along);
    return std::hypot(at.x - nearest.x, at.z - nearest.z);
}

Vector3 RouteFollower::Direction(const vehicle::Route& route, float along) {
    Vector3 v = route.PointAt(along + 2) - route.PointAt(along - 2);
    v.y = 0;
    return v.Normalized();
}

float RouteFollower::Follow(const vehicle::Route& route, Vector3 at) {
    if (progress_ >= 0) progress_ = route.Progress(at, progress_, kProgressWindow);
    if (progress_ < 0 || OffRoute(route, progress_, at) > kProgressWindow / 2) progress_ = route.Progress(at);
    return progress_;
}

} // namespace th
