#pragma once
// Conversions between the engine's math types and Bullet's. Internal to src/engine/physics.

#include "engine/core/Math.h"

#include <LinearMath/btTransform.h>

namespace th::bullet {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform ToBt(Vector3 p, Quaternion q) {
    return btTransform(ToBt(q), ToBt(p));
}
inline Vector3 ToTh(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quaternion ToTh(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

// Same place and turn up to float rounding (re-parenting recomputes local values).
inline bool SamePose(const btTransform& a, const btTransform& b) {
    btVector3 d = a.getOrigin() - b.getOrigin();
    btScalar tolerance = btScalar(1e-5) + btScalar(1e-6) * a.getOrigin().length();
    if (d.length() > tolerance) return false;
    btQuaternion qa = a.getRotation(), qb = b.getRotation();
    if (qa.dot(qb) < 0) qb = -qb;
    btQuaternion dq = qa - qb;
    return std::fabs(dq.x()) < 1e-5f && std::fabs(dq.y()) < 1e-5f && std::fabs(dq.z()) < 1e-5f &&
           std::fabs(dq.w()) < 1e-5f;
}

} // namespace th::bullet
