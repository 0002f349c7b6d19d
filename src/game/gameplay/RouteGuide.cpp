#include "game/gameplay/RouteGuide.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "packages/vehicle/Route.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace th {
namespace {

// How far along the route the bike may have moved between two readings: a route that bends
// back close to itself does not make the count jump.
constexpr float kProgressWindow = 40;

Vector3 Flat(Vector3 v) {
    v.y = 0;
    float length = v.Length();
    return length > 1e-4f ? v * (1 / length) : Vector3{};
}

} // namespace

RouteGuide::Hint RouteGuide::Judge(float offRoute, float angle) {
    offRoute_ = offRoute_ ? offRoute > backWithin : offRoute > offRouteAfter;
    wrongWay_ = wrongWay_ ? angle > rightWayAngle : angle > wrongWayAngle;
    hint_ = offRoute_ ? Hint::OffRoute : wrongWay_ ? Hint::WrongWay : Hint::None;
    return hint_;
}

std::string RouteGuide::FormatDistance(float metres) {
    return std::to_string(static_cast<long long>(std::ceil(std::max(0.0f, metres)))) + " m";
}

std::string RouteGuide::HintText(Hint hint) {
    switch (hint) {
    case Hint::WrongWay:
        return "Wrong way";
    case Hint::OffRoute:
        return "Back to the track";
    case Hint::None:
        break;
    }
    return "";
}

void RouteGuide::LateUpdate() {
    const vehicle::Route* route = vehicle::Route::Current();
    GameObject* bike = miniMap ? miniMap->target() : nullptr;
    if (!route || route->points().size() < 2 || !bike) {
        if (distanceText) distanceText->text = "";
        if (hintText) hintText->text = "";
        return;
    }
    Vector3 at = bike->transform().position();
    auto offRouteAt = [&](float along) {
        Vector3 nearest = route->PointAt(along);
        return std::hypot(at.x - nearest.x, at.z - nearest.z);
    };
    if (progress_ >= 0) progress_ = route->Progress(at, progress_, kProgressWindow);
    // The first reading, and one far from the last (the bike put back at the start): the
    // whole route counts.
    if (progress_ < 0 || offRouteAt(progress_) > kProgressWindow / 2) progress_ = route->Progress(at);
    left_ = route->length() - progress_;
    Vector3 along = Flat(route->PointAt(progress_ + 2) - route->PointAt(progress_ - 2));
    float offRoute = offRouteAt(progress_);
    if (progress_ <= 0) {
        // Behind the start, on the track the route begins on, is not off the route: there only
        // the distance across the route's line counts.
        Vector3 back = at - route->PointAt(0);
        back.y = 0;
        offRoute = (back - along * Vector3::Dot(back, along)).Length();
    }
    Vector3 facing = Flat(bike->transform().forward());
    float angle =
        std::acos(std::clamp(Vector3::Dot(along, facing), -1.0f, 1.0f)) * 180 / std::numbers::pi_v<float>;
    Judge(offRoute, angle);

    if (distanceText) distanceText->text = FormatDistance(left_);
    if (hintText) hintText->text = HintText(hint_);
}

void RouteGuide::Reflect(Fields& f) {
    f("miniMap", miniMap);
    f("distanceText", distanceText);
    f("hintText", hintText);
    f("offRouteAfter", offRouteAfter);
    f("backWithin", backWithin);
    f("wrongWayAngle", wrongWayAngle);
    f("rightWayAngle", rightWayAngle);
}

} // namespace th
