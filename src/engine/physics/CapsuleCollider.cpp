/*
 * Stores radius, height and axis as given, without clamping, calls Changed() after each one, and
 * lists the three after the base collider's fields in Reflect.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Fields.h"

namespace th {

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    Changed();
}

void CapsuleCollider::SetDirection(int axis) {
    direction_ = axis;
    Changed();
}

void CapsuleCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("radius", radius_);
    f("height", height_);
    f("direction", direction_);
}

} // namespace th
