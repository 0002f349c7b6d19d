/*
 * The setters store a dimension or axis exactly as given, then call Changed() so that a collider
 * already in the physics world is rebuilt; Reflect lists the same three fields after the base
 * ones.
 */
#include "engine/physics/AxialCollider.h"

#include "engine/core/Fields.h"

namespace th {

void AxialCollider::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

void AxialCollider::SetHeight(float height) {
    height_ = height;
    Changed();
}

void AxialCollider::SetDirection(int axis) {
    direction_ = axis;
    Changed();
}

void AxialCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("radius", radius_);
    f("height", height_);
    f("direction", direction_);
}

} // namespace th
