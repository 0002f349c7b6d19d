#pragma once
// What capsule and cylinder colliders share: a radius and a full height along one local axis.
// JSON: "radius": 0.5, "height": 2, "direction": 1 (0 = X, 1 = Y, 2 = Z), plus the Collider
// fields.

#include "engine/physics/Collider.h"

namespace th {

class AxialCollider : public Collider {
public:
    float radius() const { return radius_; }
    void SetRadius(float radius);
    // Metres, the full length (a capsule's includes both rounded ends).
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
