#pragma once
// A cylinder collider (wheels, barrels, posts). JSON: {"type": "CylinderCollider", "radius": 0.5,
// "height": 2, "direction": 1, ...}: full height in metres along the local axis `direction`.

#include "engine/physics/AxialCollider.h"

namespace th {

class CylinderCollider final : public AxialCollider {
public:
    ColliderShape shape() const override { return ColliderShape::Cylinder; }
};

} // namespace th
