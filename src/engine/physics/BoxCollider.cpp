/*
 * Stores the box's edge lengths and reports each SetSize to the physics through Changed().
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/Fields.h"

namespace th {

void BoxCollider::SetSize(Vector3 size) {
    size_ = size;
    Changed();
}

void BoxCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("size", size_);
}

} // namespace th
