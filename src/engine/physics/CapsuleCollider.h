#pragma once
// A capsule collider: a cylinder with half-sphere ends. JSON: {"type": "CapsuleCollider",
// "radius": 0.5, "height": 2, "direction": 1, ...}. `height` is the full length including both
// ends (never less than twice the radius).

#include "engine/physics/AxialCollider.h"

namespace th {

class CapsuleCollider final : public AxialCollider {
public:
    ColliderShape shape() const override { return ColliderShape::Capsule; }
};

} // namespace th
