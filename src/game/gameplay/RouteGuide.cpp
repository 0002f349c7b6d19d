/*
 * Measures each frame where the bike stands on the route and writes the distance left and a hint.
 * LateUpdate gets the progress from the follower, derives the distance off the route and the
 * heading angle from it, and passes both to Judge. Judge remembers its two states between frames,
 * so its answer depends on earlier readings as well as the present one.
 */
#include "game/gameplay/RouteGuide.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "packages/vehicle/Route.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace th {
RouteGuide::Hint RouteGuide::Judge(float offRoute, float angle) {
    // The limit depends on the present state. With the defaults, 7.5 m switches the hint on, 5 m
    // keeps it on and 4 m switches it off; from the off state, 5 m would leave it off.
    offRoute_ = offRoute_ ? offRoute > backWithin : offRoute > offRouteAfter;
    // Tracked even while the off-route hint hides it, so it is up to date when the bike returns.
    wrongWay_ = wrongWay_ ? angle > rightWayAngle : angle > wrongWayAngle;
    hint_ = offRoute_ ? Hint::OffRoute : wrongWay_ ? Hint::WrongWay : Hint::None;
    return hint_;
}

std::string RouteGuide::FormatDistance(float metres) {
    // Progress past the end would give a negative distance, which reads as "0 m"; 12.1 reads as
    // "13 m".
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
    // A direction needs at least two points. Only the texts are cleared here; hint() and left()
    // keep their last values.
    if (!route || route->points().size() < 2 || !bike) {
        if (distanceText) distanceText->text = "";
        if (hintText) hintText->text = "";
        return;
    }
    Vector3 at = bike->transform().position();
    float progress = follower_.Follow(*route, at);
    left_ = route->length() - progress;
    Vector3 along = RouteFollower::Direction(*route, progress);
    float offRoute = RouteFollower::OffRoute(*route, progress, at);
    if (progress <= 0) {
        // Behind the start, on the track the route begins on, is not off the route: there only
        // the distance across the route's line counts.
        Vector3 back = at - route->PointAt(0);
        back.y = 0;
        // Removes the part of the offset that lies along the route. A bike 10 m behind the start
        // and 2 m to the side counts as 2 m off, not about 10.2.
        offRoute = (back - along * Vector3::Dot(back, along)).Length();
    }
    Vector3 facing = bike->transform().forward();
    facing.y = 0;
    facing = facing.Normalized();
    // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. If
    // either direction is zero, as for a bike pointing straight up, the angle is 90, which lies
    // between the default thresholds and leaves the wrong-way state as it was.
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
