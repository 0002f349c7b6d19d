/*
 * Supplies the float vectors, quaternion, colour and scalar helpers as small value types whose
 * arithmetic returns new values. Rotations given in degrees become a Quaternion through Euler or
 * AngleAxis, are combined with operator* and are then applied to a Vector3. The == operators
 * compare components exactly, so results of arithmetic are better compared with Approximately.
 */
#pragma once
// Small vector and rotation types shared by every layer. The world is Y-up with Z forward and
// X right; Euler angles are in degrees and apply Z, then X, then Y (roll, pitch, yaw).

#include <cmath>

namespace th {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;
constexpr float kRadToDeg = 180.0f / kPi;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vector2&) const = default;
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // s must not be zero: a zero divisor gives infinities, or NaN where the component is zero too.
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector3&) const = default;

    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    Vector3 Normalized() const;
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments sets the sign: Cross(Right, Up) is (0, 0, 1), which is Forward,
    // and swapping them gives its negative.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Length(); }
    // t is not clamped, so values outside [0, 1] run past the ends: from 0 to 10 with t = 1.5
    // gives 15.
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
};

constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Quaternion {
    // w starts at 1 so that a default quaternion is the identity rotation, not an all-zero value
    // that is no rotation.
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion Identity() { return {}; }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Degrees, applied Z then X then Y.
    static Quaternion Euler(Vector3 degrees);
    Vector3 EulerAngles() const; // each in [0, 360)

    // Order matters: (1,0,0,0) * (0,1,0,0) gives (0,0,1,0), and the swapped product gives
    // (0,0,-1,0). The result is not normalized, so rounding adds up over long chains.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
    constexpr Quaternion Inverse() const { return {-x, -y, -z, w}; } // unit quaternions only
    Quaternion Normalized() const;
    static float Angle(Quaternion a, Quaternion b); // degrees between two rotations
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // The shortest turn that points `from` along `to` (identity when either is zero).
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    constexpr bool operator==(const Quaternion&) const = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

// The low bound is tested first, so it wins when lo > hi and v lies below lo. A NaN fails both
// tests and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// The tolerance is absolute and includes eps itself. Near 10000 neighbouring floats are about
// 0.001 apart, so there the default accepts only equal values.
inline bool Approximately(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }

} // namespace th
