#include "engine/render/Camera.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace th {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

const std::vector<Camera*>& Camera::All() { return Cameras(); }

void Camera::OnEnable() { Cameras().push_back(this); }

void Camera::OnDisable() { std::erase(Cameras(), this); }

bool Camera::Sees(Vector3 center, Vector3 halfExtents) const {
    // In camera space the view is a pyramid along +Z; test the box's bounding sphere against
    // its six planes (the sphere keeps the test cheap and never misses a visible box).
    Vector3 c = transform().InverseTransformPoint(center);
    Vector3 s = transform().lossyScale();
    c = {c.x * s.x, c.y * s.y, c.z * s.z}; // back to metres when the camera object is scaled
    float radius = halfExtents.Length();
    if (c.z + radius < nearClip || c.z - radius > farClip) return false;
    float halfV = fieldOfView * 0.5f * kDegToRad;
    float halfH = std::atan(std::tan(halfV) * aspect);
    // A plane through the origin with inward normal n: inside when dot(n, c) >= -radius.
    auto inside = [&](float angle, bool horizontal, float sign) {
        float cs = std::cos(angle), sn = std::sin(angle);
        Vector3 n = horizontal ? Vector3{sign * cs, 0, sn} : Vector3{0, sign * cs, sn};
        return Vector3::Dot(n, c) >= -radius;
    };
    return inside(halfH, true, 1) && inside(halfH, true, -1) && inside(halfV, false, 1) && inside(halfV, false, -1);
}

void Camera::Reflect(Fields& f) {
    f("fieldOfView", fieldOfView);
    f("nearClip", nearClip);
    f("farClip", farClip);
    f("aspect", aspect);
    f("depth", depth);
}

} // namespace th
