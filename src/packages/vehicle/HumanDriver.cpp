#include "packages/vehicle/HumanDriver.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "packages/vehicle/GroundDirection.h"
#include "packages/vehicle/TrafficLookout.h"
#include "packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace th::vehicle {
namespace {
constexpr float kKmh = 3.6f;
constexpr float kViewStep = 2;         // metres between the points of the way it looks at
constexpr float kMinimumAim = 6;       // metres
constexpr float kRoughReach = 3;       // metres either side of a rough spot it keeps slow over
constexpr float kStretch = 10;         // metres of the way one misjudgement holds for
constexpr float kOverBy = 1;           // m/s over the wanted speed at which it brakes
constexpr float kUnderBy = 0.5f;       // m/s under it at which it opens the throttle
constexpr float kStandingSpeed = 0.5f; // m/s
constexpr float kOversteer = 1.5f;
constexpr float kUndersteer = 0.6f;
} // namespace

void HumanDriver::Read(VehicleControls& controls) const {
    controls.Merge(keys_);
}

float HumanDriver::Guess(float along) const {
    // Its own generator per stretch, so a stretch is misjudged the same way however often it
    // looks at it, and the guesses do not depend on how many steps it took to get there.
    SeededRandom stretch(uint32_t(seed) * 40503u + uint32_t(std::max(0.0f, along / kStretch)));
    return 1 + misjudge * (2 * stretch.Next01() - 1);
}

float HumanDriver::WantedSpeed(const Sight& seen) const {
    float wanted = 1e9f;
    for (float ahead = 0; ahead <= lookAhead; ahead += kViewStep) {
        float along = progress_ + ahead;
        float limit = 1e9f;
        float curvature = route->Curvature(along);
        if (curvature > 1e-4f) limit = std::sqrt(cornerAccel / curvature);
        if (rough_.Within(along - kRoughReach, along + kRoughReach)) limit = std::min(limit, roughKmh / kKmh);
        if (limit >= 1e9f) continue;
        limit *= Guess(along);
        wanted = std::min(wanted, std::sqrt(limit * limit + 2 * brakeGuess * ahead));
    }
    if (seen.traffic >= 0)
        wanted = std::min(wanted, std::sqrt(2 * brakeGuess * std::max(0.0f, seen.traffic - stopGap)));
    return wanted;
}

float HumanDriver::SteerWanted(const Sight& seen) const {
    Vector3 aim = route->PointAt(progress_ + std::max(kMinimumAim, std::fabs(seen.speed) * aimSeconds));
    Vector3 to = aim - seen.position;
    to.y = 0;
    Vector3 right{seen.forward.z, 0, -seen.forward.x};
    float distance = std::max(1.0f, to.Length());
    // The arc from its nose's heading through the aim point, and the wheel turn that drives it.
    float sine = Vector3::Dot(to, right) / distance;
    return std::atan(2 * wheelbase_ * sine / distance) * kRadToDeg * slip_;
}

void HumanDriver::FixedUpdate() {
    if (!vehicle) vehicle = gameObject().GetComponent<VehicleController>();
    if (!route) route = Route::Current();
    if (!vehicle || !route || route->points().size() < 2) return;
    VehicleController& v = *vehicle;
    v.humanInput = true;
    const Transform& t = v.transform();
    if (!rough_.Surveyed(*route)) rough_.Survey(*route, roughHeight);
    if (!started_) {
        random_ = SeededRandom(uint32_t(seed));
        float front = -1e9f, back = 1e9f;
        for (const Wheel& w : v.wheels) {
            if (w.steered)
                front = std::max(front, w.position.z);
            else
                back = std::min(back, w.position.z);
        }
        if (front > back) wheelbase_ = front - back;
        progress_ = route->Progress(t.position());
        started_ = true;
    }
    float dt = Time::FixedDeltaTime();

    // What it sees now reaches its hands reactionTime later.
    Vector3 forward = Flat(t.forward());
    float speed = v.speedKmh() / kKmh;
    seen_.push_back({t.position(), forward, speed, TrafficAhead(t, lookAhead)});
    size_t delay = size_t(std::lround(reactionTime / dt));
    while (seen_.size() > delay + 1)
        seen_.pop_front();
    const Sight& seen = seen_.front();
    progress_ = route->Progress(seen.position, progress_, 10 + std::fabs(seen.speed));

    if (slipLeft_ > 0) {
        slipLeft_ -= dt;
        if (slipLeft_ <= 0) slip_ = 1;
    } else if (random_.Next01() < slipsPerMinute / 60 * dt) {
        slip_ = random_.Next01() < 0.5f ? kOversteer : kUndersteer;
        slipLeft_ = slipSeconds;
    }

    if (backOff_ > 0) {
        backOff_ -= dt;
        return;
    }
    sinceKeys_ += dt;
    if (sinceKeys_ + 1e-4f < tapSeconds) return;
    sinceKeys_ = 0;
    // Steering: hold the key towards the turn it wants until the handlebars are there.
    float steer = SteerWanted(seen);
    bool turnMore =
        std::fabs(steer) >= steerDeadband && v.steerAngle() * std::copysign(1.0f, steer) < std::fabs(steer);
    keys_.steer = turnMore ? std::copysign(1.0f, steer) : 0;
    float wanted = WantedSpeed(seen);
    keys_.brake = seen.speed > wanted + kOverBy ? 1.0f : 0.0f;
    keys_.throttle = seen.speed < wanted - kUnderBy ? 1.0f : 0.0f;
    keys_.handbrake = false;
    stuck_ = keys_.throttle > 0 && std::fabs(speed) < kStandingSpeed ? stuck_ + tapSeconds : 0;
    if (stuck_ >= stuckSeconds) {
        // Reverse (the brake key at a standstill), the wheel turned the other way.
        keys_ = {0, 1, -keys_.steer, false};
        if (keys_.steer == 0) keys_.steer = steer > 0 ? -1.0f : 1.0f;
        backOff_ = backOffSeconds;
        stuck_ = 0;
    }
}

void HumanDriver::Reflect(Fields& f) {
    VehicleInput::Reflect(f);
    f("route", route);
    f("seed", seed);
    f("reactionTime", reactionTime);
    f("lookAhead", lookAhead);
    f("aimSeconds", aimSeconds);
    f("steerDeadband", steerDeadband);
    f("tapSeconds", tapSeconds);
    f("cornerAccel", cornerAccel);
    f("brakeGuess", brakeGuess);
    f("roughKmh", roughKmh);
    f("roughHeight", roughHeight);
    f("stopGap", stopGap);
    f("misjudge", misjudge);
    f("slipsPerMinute", slipsPerMinute);
    f("slipSeconds", slipSeconds);
    f("stuckSeconds", stuckSeconds);
    f("backOffSeconds", backOffSeconds);
}

} // namespace th::vehicle
