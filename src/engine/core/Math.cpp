#include "engine/core/Math.h"

#include <algorithm>

namespace th {

Vector3 Vector3::Normalized() const {
    float len = Length();
    return len > 1e-8f ? *this / len : Vector3{};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.Normalized();
    float half = degrees * kDegToRad * 0.5f;
    float s = std::sin(half);
    return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
    return AngleAxis(d.y, Vector3::Up()) * AngleAxis(d.x, Vector3::Right()) * AngleAxis(d.z, Vector3::Forward());
}

namespace {
float Wrap360(float degrees) {
    float r = std::fmod(degrees, 360.0f);
    if (r < 0) r += 360.0f;
    return r >= 360.0f ? 0.0f : r;
}
} // namespace

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Y * X * Z: pitch from the rotated forward's height, yaw and roll around it.
    // In double: asin near its ends loses a lot in float.
    double qx = x, qy = y, qz = z, qw = w;
    double sinPitch = std::clamp(2.0 * (qw * qx - qy * qz), -1.0, 1.0);
    double pitch = std::asin(sinPitch);
    double yaw, roll;
    if (std::fabs(sinPitch) > 0.99999) {
        // Gimbal lock: put all the turn into yaw.
        yaw = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));
        roll = 0;
    } else {
        yaw = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy));
        roll = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {Wrap360(float(pitch * toDeg)), Wrap360(float(yaw * toDeg)), Wrap360(float(roll * toDeg))};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    return n > 1e-8f ? Quaternion{x / n, y / n, z / n, w / n} : Quaternion{};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // atan2 of the difference rotation stays exact for tiny angles, where acos of a dot does not.
    Quaternion d = a.Inverse() * b;
    double v = std::sqrt(double(d.x) * d.x + double(d.y) * d.y + double(d.z) * d.z);
    return float(2.0 * std::atan2(v, std::fabs(double(d.w))) * 180.0 / 3.14159265358979323846);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (dot < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    if (dot > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(dot);
    float sa = std::sin((1 - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a == Vector3::Zero() || b == Vector3::Zero()) return Identity();
    float dot = Vector3::Dot(a, b);
    if (dot < -0.999999f) {
        // Opposite: half a turn about any axis at right angles to `from`.
        Vector3 axis = Vector3::Cross(a, std::fabs(a.x) < 0.9f ? Vector3::Right() : Vector3::Up());
        return AngleAxis(180, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion{c.x, c.y, c.z, 1 + dot}.Normalized();
}

} // namespace th
