#include "packages/vehicle/Autopilot.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "packages/traffic/TrafficAgent.h"
#include "packages/vehicle/GroundDirection.h"
#include "packages/vehicle/TrafficLookout.h"

#include <algorithm>
#include <cmath>

namespace th::vehicle {
namespace {
constexpr float kKmh = 3.6f;
constexpr float kPlanStep = 2;         // metres between the points the speed plan looks at
constexpr float kTypicalCargo = 60;    // kg the drive limit allows for on the trailer
constexpr float kStallOpening = 0.25f; // throttle added per second while stalled
// Metres before a rough spot it is slow, and after it (until the trailer is over it too).
constexpr float kRoughBefore = 3;
constexpr float kRoughAfter = 3;

// Crossing traffic: how far along the route it looks, how far round it looks for agents, the
// reach of an agent from its centre, how far the rig reaches ahead of and behind the bike's
// centre (the trailer's tail), and the seconds kept between the rig and a crossing agent.
constexpr float kCrossingRange = 40;
constexpr float kCrossingLookout = 110;
constexpr float kAgentReach = 3;
constexpr float kRigFront = 1.5f;
constexpr float kRigBack = 4.5f;
constexpr float kCrossingMargin = 2.5f;
constexpr float kCrossingCos = 0.87f;  // ways closer than 30 degrees to the route run along it
constexpr float kCommitted = 2.5f;     // metres past its stop line it is on the crossing
constexpr float kSameCrossing = 10;    // metres of route over which ways count as one crossing
constexpr float kStandBack = 2;        // metres short of the stop line it plans to stand
constexpr float kStandingBrake = 0.4f; // brake held while it still rolls where it should stand

// Seconds to cover `metres` from `speed` m/s, gathering speed at `accel` up to `top`.
float TimeToCover(float metres, float speed, float accel, float top) {
    if (metres <= 0) return 0;
    speed = std::min(speed, top);
    float speeding = (top * top - speed * speed) / (2 * accel); // metres until it is at top speed
    if (metres <= speeding) return (std::sqrt(speed * speed + 2 * accel * metres) - speed) / accel;
    return (top - speed) / accel + (metres - speeding) / top;
}
} // namespace

float Autopilot::LimitAt(float distance) const {
    float kmh = cruiseKmh;
    if (rough_.Within(distance - kRoughAfter, distance + kRoughBefore)) kmh = roughKmh;
    float curvature = route->Curvature(distance);
    if (curvature > 1e-4f) kmh = std::min(kmh, std::sqrt(lateralAccel / curvature) * kKmh);
    float downhill = std::max(0.0f, -route->Grade(distance) * 100);
    kmh = std::min(kmh, cruiseKmh - downhill * downhillSlowdown);
    return std::max(kmh, std::min(minimumKmh, roughKmh));
}

float Autopilot::PlannedKmh(float progress) const {
    float best = cruiseKmh / kKmh;
    for (float ahead = 0; ahead <= planAheadMetres; ahead += kPlanStep) {
        float limit = LimitAt(progress + ahead) / kKmh;
        best = std::min(best, std::sqrt(limit * limit + 2 * brakeAccel * ahead));
    }
    // Roll into the finish rather than arriving at speed.
    float left = std::max(0.0f, route->length() - progress);
    best = std::min(best, std::sqrt(2 * brakeAccel * left) + 1.5f);
    return best * kKmh;
}

void Autopilot::PaceTo(const BikeLimits& bike) {
    cruiseKmh = bike.topSpeedKmh * topSpeedShare;
    roughKmh = bike.topSpeedKmh * roughShare;
    lateralAccel = bike.gripAccel * gripShare;
    brakeAccel = bike.brakeAccel * brakeShare;
    driveAccel = bike.pullAccel * pullShare;
}

float Autopilot::CrossingAhead(float speedMs) const {
    struct Step {
        float along;
        Vector3 point, direction;
    };
    std::vector<Step> ahead;
    for (float s = progress_; s <= std::min(route->length(), progress_ + kCrossingRange); s += 1)
        ahead.push_back({s, route->PointAt(s), Flat(route->PointAt(s + 1) - route->PointAt(s - 1))});
    // Over the crossing it goes no faster than its plan lets it (rough road edges, bends).
    auto crossingSpeed = [&](float upTo) {
        float slowest = cruiseKmh;
        for (float s = progress_; s <= progress_ + upTo; s += kPlanStep)
            slowest = std::min(slowest, LimitAt(s));
        return std::max(slowest / kKmh, 0.5f);
    };
    Vector3 bike = vehicle->transform().position();
    // Where each agent's way meets the route ahead, whether it is there while the rig is, and
    // whether the rig can still stop short of it.
    struct Meeting {
        float toStop, agentIn;
        bool meets, canStop;
    };
    std::vector<Meeting> meetings;
    for (const traffic::TrafficAgent* agent : traffic::TrafficAgent::All()) {
        if (!agent->path()) continue;
        Vector3 at = agent->transform().position();
        Vector3 heading = Flat(agent->transform().forward());
        // A free agent may be gathering speed again; a braking one holds for something.
        float speed = agent->braking ? agent->speed() : std::max(agent->speed(), agent->cruiseSpeed);
        if (speed < 0.3f || heading.Length() < 0.5f ||
            std::hypot(at.x - bike.x, at.z - bike.z) > kCrossingLookout)
            continue;
        for (const Step& step : ahead) {
            Vector3 to = step.point - at;
            float along = to.x * heading.x + to.z * heading.z;
            float across = std::fabs(to.x * heading.z - to.z * heading.x);
            if (across > crossingClearance || along < -kAgentReach || along > speed * crossingHorizon)
                continue;
            if (std::fabs(Vector3::Dot(step.direction, heading)) > kCrossingCos) continue;
            // The first point of the route its way meets.
            float agentIn = std::max(0.0f, (along - kAgentReach - crossingClearance) / speed);
            float agentOut = (along + kAgentReach + crossingClearance) / speed;
            float toStop = step.along - crossingClearance - kRigFront - progress_;
            float toClear = step.along + crossingClearance + kRigBack - progress_;
            float top = std::max(speedMs, crossingSpeed(toClear));
            float rigIn = TimeToCover(toStop, speedMs, driveAccel, top);
            float rigOut = TimeToCover(toClear, speedMs, driveAccel, top);
            bool meets = agentIn < rigOut + kCrossingMargin && agentOut > rigIn - kCrossingMargin;
            bool canStop =
                toStop > -kCommitted && speedMs * speedMs <= 2 * hardBrakeAccel * std::max(0.01f, toStop);
            meetings.push_back({toStop, agentIn, meets, canStop});
            break;
        }
    }
    float firstToStopFor = 1e9f, firstInTheWay = 1e9f, stop = 1e9f;
    for (const Meeting& m : meetings) {
        if (!m.meets) continue;
        if (m.canStop) {
            firstToStopFor = std::min(firstToStopFor, m.agentIn);
            stop = std::min(stop, m.toStop);
        } else {
            firstInTheWay = std::min(firstInTheWay, m.agentIn);
        }
    }
    // Already in the way of one that comes first: standing would leave it there, so it goes on.
    if (firstToStopFor == 1e9f || firstInTheWay <= firstToStopFor) return -1;
    // While it waits, others on the same road come by too: it stands short of their ways as well.
    float waitAt = stop;
    for (const Meeting& m : meetings)
        if (m.canStop && m.toStop < waitAt && m.toStop >= stop - kSameCrossing) waitAt = m.toStop;
    return std::max(0.0f, waitAt);
}

void Autopilot::FixedUpdate() {
    if (!vehicle) vehicle = gameObject().GetComponent<VehicleController>();
    if (!route) route = Route::Current();
    if (!vehicle || !route || route->points().size() < 2) return;
    VehicleController& v = *vehicle;
    v.humanInput = false;
    Vector3 position = v.transform().position();
    float speed = v.speedKmh();
    if (!paced_) {
        BikeLimits limits = BikeLimits::Of(v, kTypicalCargo);
        PaceTo(limits);
        load_ = limits.rigKg;
        paced_ = true;
    }
    if (!rough_.Surveyed(*route)) {
        rough_.Survey(*route, roughHeight);
        progress_ = route->Progress(position); // wherever on the route it starts
    }
    // Where it is: near where it was, a step's travel on at most, plus room for a wide bend.
    progress_ = route->Progress(position, progress_, 10 + std::fabs(speed) / kKmh);

    float aimAhead = std::max(route->lookAhead, std::fabs(speed) / kKmh * 1.3f);
    Vector3 aim = route->PointAt(progress_ + aimAhead);
    Vector3 local = v.transform().InverseTransformDirection(aim - position);
    float heading = std::atan2(local.x, std::max(0.1f, local.z));
    VehicleControls& c = v.controls();
    c.steer = Clamp(heading * steerGain, -1, 1);

    float target = PlannedKmh(progress_);
    float stopping = (speed / kKmh) * (speed / kKmh) / (2 * brakeAccel);
    float traffic = TrafficAhead(v.transform(), stopping + stopGap + 8);
    if (traffic >= 0) target = std::min(target, std::max(0.0f, traffic - stopGap) * 1.5f);
    float crossing = CrossingAhead(speed / kKmh);
    if (crossing >= 0)
        target = std::min(target, std::sqrt(2 * brakeAccel * std::max(0.0f, crossing - kStandBack)) * kKmh);

    float error = target - speed;
    int driven = 0;
    for (const Wheel& w : v.wheels)
        driven += w.driven ? 1 : 0;
    float fullPull = v.engineForce * float(std::max(1, driven));
    // Up a slope it needs the pull that holds it there on top. Stalled at a step it opens the
    // throttle further bit by bit: a sudden full pull would slide the cargo out of the back.
    float uphill = std::max(0.0f, route->Grade(progress_)) * 9.81f;
    float cap = fullPull > 0 ? Clamp01((driveAccel + uphill) * load_ / fullPull) : 1;
    stalled_ = speed < 1 && target > 2 ? stalled_ + Time::FixedDeltaTime() : 0;
    cap = std::min(1.0f, cap + stalled_ * kStallOpening);
    c.throttle = error > 0 ? std::min(cap, Clamp01(error / 6.0f)) : 0;
    c.brake = error < -1.5f ? Clamp01(-error / 10.0f) : 0;
    // Told to stand, it must not creep on (down a slope, say) into the way of what it waits for;
    // once standing, the hold brake keeps it.
    if (target < 0.5f) c.brake = speed < 1 ? 0 : std::max(c.brake, kStandingBrake);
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
    f("lateralAccel", lateralAccel);
    f("downhillSlowdown", downhillSlowdown);
    f("minimumKmh", minimumKmh);
    f("brakeAccel", brakeAccel);
    f("driveAccel", driveAccel);
    f("topSpeedShare", topSpeedShare);
    f("roughShare", roughShare);
    f("gripShare", gripShare);
    f("brakeShare", brakeShare);
    f("pullShare", pullShare);
    f("planAheadMetres", planAheadMetres);
    f("steerGain", steerGain);
    f("stopGap", stopGap);
    f("roughHeight", roughHeight);
    f("roughKmh", roughKmh);
    f("crossingClearance", crossingClearance);
    f("crossingHorizon", crossingHorizon);
    f("hardBrakeAccel", hardBrakeAccel);
}

} // namespace th::vehicle
