/*
 * Holds a sphere's radius, reports changes to the Collider base and reflects it.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Fields.h"

namespace th {

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    Changed();
}

void SphereCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("radius", radius_);
}

} // namespace th
