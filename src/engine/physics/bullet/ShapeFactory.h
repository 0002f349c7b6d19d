#pragma once
// Bullet shapes for our colliders. Internal to src/engine/physics.

#include "engine/core/Math.h"

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace th {
class Collider;
}

namespace th::bullet {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;         // null when the collider's data is unusable (logged)
    btTransform offset = btTransform::getIdentity(); // shape frame in the collider's frame
    float volume = 0;                                // m^3, for sharing a body's mass out
    std::vector<float> heights;                      // heightfield samples the shape points into
};

// `scale` is the collider object's lossy scale.
BuiltShape MakeShape(Collider& collider, Vector3 scale);

} // namespace th::bullet
