#pragma once
// One Bullet dynamics world with its collision pipeline, pair filter and material rule.
// Internal to src/engine/physics.

#include "engine/core/Math.h"
#include "engine/physics/bullet/Records.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

namespace th::bullet {

// Collision groups first; then no pair between a body and its own riding triggers.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

struct World {
    explicit World(Vector3 gravity);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    PairFilter filter; // first: the pair cache points at it until the world is gone
    btDefaultCollisionConfiguration config;
    btGjkEpaPenetrationDepthSolver boxPenetration;
    btConvexConvexAlgorithm::CreateFunc boxBox{&boxPenetration};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
};

} // namespace th::bullet
