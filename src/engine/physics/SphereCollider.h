#pragma once
// A sphere collider. JSON: {"type": "SphereCollider", "radius": 0.5, "center": [x, y, z], ...the
// Collider fields}. The radius scales with the largest axis of the object's scale.

#include "engine/physics/Collider.h"

namespace th {

class SphereCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    // Metres (default 0.5).
    float radius() const { return radius_; }
    void SetRadius(float radius);
    void Reflect(Fields& f) override;

private:
    float radius_ = 0.5f;
};

} // namespace th
