#pragma once
// A capsule collider: a cylinder with half-sphere ends. JSON: {"type": "CapsuleCollider",
// "radius": 0.5, "height": 2, "direction": 1, ...the Collider fields}. `height` is the full
// length including both ends (never less than twice the radius); `direction` is the local axis
// it lies along: 0 = X, 1 = Y (default), 2 = Z.

#include "engine/physics/Collider.h"

namespace th {

class CapsuleCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    void SetDirection(int axis);
    void Reflect(Fields& f) override;

private:
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
};

} // namespace th
