#pragma once
// Solid convex pairs that hold still against each other keep their contacts: cargo riding a
// trailer, a stack of crates. Bullet runs the full convex routine for every touching pair every
// step, though the pair's contact points, kept in each body's own frame, still describe it while
// neither has moved against the other; so until the pair's relative pose has changed by more than
// a hair since its last full run, its points are only brought up to date with the new poses.
// Internal to src/engine/physics.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <array>

namespace th::bullet {

class SteadyPairAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    SteadyPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* a,
                        const btCollisionObjectWrapper* b, btCollisionAlgorithm* full);
    ~SteadyPairAlgorithm() override;
    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* a, btCollisionObject* b, const btDispatcherInfo& info,
                                   btManifoldResult* result) override {
        return full_->calculateTimeOfImpact(a, b, info, result);
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override {
        full_->getAllContactManifolds(manifolds);
    }

private:
    btCollisionAlgorithm* full_;
    btTransform relative_; // b in a's frame at the last full run
    bool ran_ = false;
};

// Puts SteadyPairAlgorithm in front of the dispatcher's routine for every pair of the convex
// shapes our colliders make.
class SteadyPairs {
public:
    // `boxBox` is the routine the dispatcher uses for two boxes; the configuration's for the rest.
    SteadyPairs(btCollisionConfiguration& config, btCollisionAlgorithmCreateFunc* boxBox);
    void Register(btCollisionDispatcher& dispatcher);

private:
    struct Create final : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithmCreateFunc* full = nullptr;
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* a,
                                                       const btCollisionObjectWrapper* b) override;
    };
    static constexpr std::array<int, 3> kShapes{BOX_SHAPE_PROXYTYPE, CYLINDER_SHAPE_PROXYTYPE,
                                                CAPSULE_SHAPE_PROXYTYPE};
    std::array<std::array<Create, kShapes.size()>, kShapes.size()> creates_;
};

} // namespace th::bullet
