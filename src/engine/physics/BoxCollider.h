#pragma once
// A box collider. JSON: {"type": "BoxCollider", "size": [x, y, z], "center": [x, y, z],
// "isTrigger": false, "friction": 0.6, "bounciness": 0, "layer": 0}.

#include "engine/physics/Collider.h"

namespace th {

class BoxCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Box; }
    // Full edge lengths in metres, local (default 1 x 1 x 1).
    Vector3 size() const { return size_; }
    void SetSize(Vector3 size);
    void Reflect(Fields& f) override;

private:
    Vector3 size_ = Vector3::One();
};

} // namespace th
