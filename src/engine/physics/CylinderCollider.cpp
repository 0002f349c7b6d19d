/*
 * Keeps the radius, height and axis unvalidated, follows each set with Changed(), and has Reflect
 * list them after the fields of the base collider.
 */
#include "engine/physics/CylinderCollider.h"

#include "engine/core/Fields.h"

namespace th {

void CylinderCollider::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

void CylinderCollider::SetHeight(float height) {
    height_ = height;
    Changed();
}

void CylinderCollider::SetDirection(int axis) {
    direction_ = axis;
    Changed();
}

void CylinderCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("radius", radius_);
    f("height", height_);
    f("direction", direction_);
}

} // namespace th
