#pragma once
// A cylinder collider (wheels, barrels, posts). JSON: {"type": "CylinderCollider", "radius": 0.5,
// "height": 2, "direction": 1, ...the Collider fields}: full height in metres along the local
// axis `direction` (0 = X, 1 = Y default, 2 = Z).

#include "engine/physics/Collider.h"

namespace th {

class CylinderCollider final : public Collider {
public:
    ColliderShape shape() const override { return ColliderShape::Cylinder; }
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
