#pragma once
// One Bullet dynamics world with its collision pipeline, pair filter and material rule.
// Internal to src/engine/physics.

#include "engine/core/Math.h"
#include "engine/physics/bullet/Records.h"
#include "engine/physics/bullet/SteadyPairs.h"

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <btBulletDynamicsCommon.h>

namespace th::bullet {

// Collision groups first; then no pair between a body and its own riding triggers.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override;
};

// Box against box: Bullet's own routine finds no contact for boxes a hair apart, so a resting
// box whose cached contacts are dropped (re-added on a kinematic toggle, teleported, rebuilt)
// falls for a step before it is caught. Solid pairs use the general convex routine instead,
// which sees contacts before they touch, perturbed while a pair has under three points so a new
// contact gets a whole face at once. Pairs with a trigger keep Bullet's routine: it is exact and
// cheap for deep overlap, where the convex one would solve a penetration every step.
struct BoxBoxAlgorithms final : btCollisionAlgorithmCreateFunc {
    explicit BoxBoxAlgorithms(btCollisionAlgorithmCreateFunc* exact);
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override;

    btCollisionAlgorithmCreateFunc* exact;
    btGjkEpaPenetrationDepthSolver penetration;
    btConvexConvexAlgorithm::CreateFunc convex{&penetration};
};

// Bounds only for what can touch something: a body made of riding triggers alone (a seated
// rider's limbs) meets nothing itself, and its triggers have bounds of their own.
struct DynamicsWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override;
};

struct World {
    explicit World(Vector3 gravity);
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    PairFilter filter; // first: the pair cache points at it until the world is gone
    btDefaultCollisionConfiguration config;
    BoxBoxAlgorithms boxBox{config.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE)};
    SteadyPairs steadyPairs{config, &boxBox};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};
};

} // namespace th::bullet
