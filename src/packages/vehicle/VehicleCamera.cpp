#include "packages/vehicle/VehicleCamera.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "packages/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

namespace th::vehicle {
namespace {

// The turn whose local +Z points along `forward` and whose +Y is as close to `up` as it can be.
Quaternion LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f == Vector3::Zero()) return {};
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r == Vector3::Zero()) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
    if (r == Vector3::Zero()) r = Vector3::Right();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix with columns r, u, f to a quaternion.
    float m00 = r.x, m11 = u.y, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {0.25f * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(u.x + r.y) / s, 0.25f * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25f * s, (r.y - u.x) / s};
    }
    return q.Normalized();
}

// The target's heading on the ground plane.
Vector3 Heading(const Transform& t) {
    Vector3 f = t.forward();
    f.y = 0;
    Vector3 n = f.Normalized();
    return n == Vector3::Zero() ? Vector3::Forward() : n;
}

// The share of the way to its goal that exponential damping at `rate` per second covers in `dt`
// seconds. Towards a goal that stands still, two half frames cover exactly what one whole frame
// does, so the path hardly depends on the frame rate (a fixed share per frame would).
float Follow(float rate, float dt) {
    return 1 - std::exp(-rate * dt);
}

// How many of the rig's own colliders one boom ray may step through: the rider, the bike, the
// trailer's front rail, its cargo and bed are fewer than this along any line.
constexpr int kMaxRigHits = 16;
// Metres past a rig collider's surface where the next cast starts.
constexpr float kStepThrough = 0.01f;

} // namespace

void VehicleCamera::SetCameraMode(int mode) {
    int wanted = mode >= 0 && mode < kModeCount ? mode : 0;
    if (wanted == mode_) return;
    mode_ = wanted;
    if (mode_ == 4) {
        Transform* t = followed();
        Vector3 away = t ? transform().position() - t->position() : Vector3::Forward();
        orbit_ = std::atan2(away.x, away.z) * kRadToDeg;
    }
    Snap();
}

Transform* VehicleCamera::followed() const {
    if (target) return target.Get();
    const auto& vehicles = VehicleController::Enabled();
    return vehicles.empty() ? nullptr : &vehicles.front()->transform();
}

void VehicleCamera::Snap() {
    Place(0, true);
}

void VehicleCamera::Start() {
    Snap();
}

void VehicleCamera::LateUpdate() {
    Place(Time::DeltaTime(), false);
}

void VehicleCamera::Place(float dt, bool snap) {
    Transform* t = followed();
    if (!t) return;
    Transform& self = transform();
    Vector3 at = t->position();
    Vector3 heading = Heading(*t);
    Vector3 position = self.position();
    Quaternion rotation = self.rotation();
    switch (mode_) {
    case 1:
        position = t->TransformPoint(firstPersonOffset);
        rotation = t->rotation();
        break;
    case 2:
        position = t->TransformPoint(wheelOffset);
        rotation = t->rotation();
        break;
    case 3:
        if (snap || Vector3::Distance(position, at) > fixedMaxDistance) {
            Vector3 right = Vector3::Cross(Vector3::Up(), heading);
            position = at + right * fixedSpot.x + Vector3::Up() * fixedSpot.y + heading * fixedSpot.z;
        }
        rotation = LookRotation(at + Vector3::Up() * chaseLookHeight - position, Vector3::Up());
        break;
    case 4: {
        orbit_ += cinematicSpeed * dt;
        Vector3 out{std::sin(orbit_ * kDegToRad), 0, std::cos(orbit_ * kDegToRad)};
        position = at + out * cinematicDistance + Vector3::Up() * cinematicHeight;
        rotation = LookRotation(at + Vector3::Up() * chaseLookHeight - position, Vector3::Up());
        break;
    }
    case 5:
        Chase(*t, topDownDistance, topDownHeight, dt, snap, position, rotation);
        break;
    default:
        Chase(*t, chaseDistance, chaseHeight, dt, snap, position, rotation);
        break;
    }
    self.SetPositionAndRotation(position, rotation);
}

void VehicleCamera::Chase(const Transform& target, float distance, float height, float dt, bool snap,
                          Vector3& position, Quaternion& rotation) {
    Vector3 at = target.position();
    Vector3 ahead = target.forward();
    ahead.y = 0;
    // A bike standing on its nose or its tail has no heading: the boom keeps the last one.
    if (ahead.Length() > 1e-3f) {
        float heading = std::atan2(ahead.x, ahead.z);
        yaw_ =
            snap ? heading : yaw_ + std::remainder(heading - yaw_, 2 * kPi) * Follow(chaseTurnSharpness, dt);
    }
    pivot_ = snap ? at : Vector3::Lerp(pivot_, at, Follow(chaseSharpness, dt));
    Vector3 back{-std::sin(yaw_), 0, -std::cos(yaw_)};
    Vector3 look = at + Vector3::Up() * chaseLookHeight;
    Vector3 boom = pivot_ + back * distance + Vector3::Up() * height - look;
    float length = boom.Length();
    Vector3 direction = boom.Normalized();
    float clear = ClearReach(target, look, direction, length);
    // In at once, so the player never sees the back of what came between; out gently.
    reach_ = snap || clear < reach_ ? clear : Lerp(reach_, clear, Follow(chaseEaseOut, dt));
    position = look + direction * reach_;
    rotation = LookRotation(look - position, Vector3::Up());
}

float VehicleCamera::ClearReach(const Transform& target, Vector3 root, Vector3 direction,
                                float length) const {
    // The ray starts among the rider's colliders and crosses the trailer behind: it steps through
    // each collider of the target's own subtree. A ray starting inside a collider does not report
    // it, so the next cast starts just past the surface hit.
    float travelled = 0;
    for (int i = 0; i < kMaxRigHits && travelled < length; ++i) {
        RaycastHit hit;
        if (!Physics::Raycast(root + direction * travelled, direction, length - travelled, hit)) break;
        float at = travelled + hit.distance;
        if (!hit.collider->transform().IsChildOf(target))
            return std::min(length, std::max(chaseMinDistance, at - chaseMargin));
        travelled = at + kStepThrough;
    }
    return length;
}

void VehicleCamera::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("target", target);
    f("chaseDistance", chaseDistance);
    f("chaseHeight", chaseHeight);
    f("chaseLookHeight", chaseLookHeight);
    f("chaseSharpness", chaseSharpness);
    f("chaseTurnSharpness", chaseTurnSharpness);
    f("chaseEaseOut", chaseEaseOut);
    f("chaseMargin", chaseMargin);
    f("chaseMinDistance", chaseMinDistance);
    f("firstPersonOffset", firstPersonOffset);
    f("wheelOffset", wheelOffset);
    f("fixedMaxDistance", fixedMaxDistance);
    f("fixedSpot", fixedSpot);
    f("cinematicDistance", cinematicDistance);
    f("cinematicHeight", cinematicHeight);
    f("cinematicSpeed", cinematicSpeed);
    f("topDownDistance", topDownDistance);
    f("topDownHeight", topDownHeight);
}

} // namespace th::vehicle
