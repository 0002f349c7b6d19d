#include "packages/vehicle/Autopilot.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace th::vehicle {

float Autopilot::TargetSpeedKmh(float progress) const {
    // The sharpest turn within the next 20 m decides how slow to go.
    float sharpest = 0;
    for (float ahead = 0; ahead < 20; ahead += 5) {
        Vector3 a = route->PointAt(progress + ahead), b = route->PointAt(progress + ahead + 5),
                c = route->PointAt(progress + ahead + 10);
        Vector3 u = (b - a).Normalized(), v = (c - b).Normalized();
        if (u.Length() < 0.5f || v.Length() < 0.5f) continue;
        sharpest = std::max(sharpest, std::acos(Clamp(Vector3::Dot(u, v), -1.0f, 1.0f)) * kRadToDeg);
    }
    float blend = Clamp01(sharpest / 45.0f);
    float speed = Lerp(cruiseKmh, cornerKmh, blend);
    // Slow down towards the end of the route rather than arriving at speed.
    float left = route->length() - progress;
    return std::min(speed, std::max(6.0f, left * 1.5f));
}

void Autopilot::FixedUpdate() {
    if (!vehicle) vehicle = gameObject().GetComponent<VehicleController>();
    if (!route) route = Route::Current();
    if (!vehicle || !route || route->points().size() < 2) return;
    VehicleController& v = *vehicle;
    v.humanInput = false;
    Vector3 position = v.transform().position();
    float progress = route->Progress(position);
    Vector3 aim = route->PointAt(progress + route->lookAhead);
    Vector3 local = v.transform().InverseTransformDirection(aim - position);
    float heading = std::atan2(local.x, std::max(0.1f, local.z));
    VehicleControls& c = v.controls();
    c.steer = Clamp(heading * steerGain, -1, 1);
    float target = TargetSpeedKmh(progress);
    float speed = v.speedKmh();
    float error = target - speed;
    c.throttle = error > 0 ? Clamp01(error / 8.0f) : 0;
    c.brake = error < -2 ? Clamp01(-error / 10.0f) : 0;
    c.handbrake = false;
}

void Autopilot::OnDisable() {
    if (!vehicle) return;
    vehicle->controls() = {};
    vehicle->humanInput = true;
}

void Autopilot::Reflect(Fields& f) {
    f("vehicle", vehicle);
    f("route", route);
    f("cruiseKmh", cruiseKmh);
    f("cornerKmh", cornerKmh);
    f("steerGain", steerGain);
}

} // namespace th::vehicle
