#include "engine/physics/bullet/SteadyPairs.h"

#include <new>

namespace th::bullet {
namespace {

// How far the pair may have moved against itself since its last full run: a contact that forms
// or opens is found within half a millimetre of travel.
constexpr btScalar kSteadyDistance = 0.0005f; // metres
constexpr btScalar kSteadyAngle = 0.002f;     // radians

bool Steady(const btTransform& was, const btTransform& now) {
    if ((now.getOrigin() - was.getOrigin()).length2() > kSteadyDistance * kSteadyDistance) return false;
    btQuaternion turn = was.getRotation().inverse() * now.getRotation();
    return turn.getAngleShortestPath() <= kSteadyAngle;
}

} // namespace

SteadyPairAlgorithm::SteadyPairAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                                         btCollisionAlgorithm* full)
    : btActivatingCollisionAlgorithm(info, a, b), full_(full) {}

SteadyPairAlgorithm::~SteadyPairAlgorithm() {
    full_->~btCollisionAlgorithm();
    m_dispatcher->freeCollisionAlgorithm(full_);
}

void SteadyPairAlgorithm::processCollision(const btCollisionObjectWrapper* a,
                                           const btCollisionObjectWrapper* b, const btDispatcherInfo& info,
                                           btManifoldResult* result) {
    btTransform relative = a->getWorldTransform().inverseTimes(b->getWorldTransform());
    if (ran_ && Steady(relative_, relative)) {
        btManifoldArray manifolds;
        full_->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) {
            btPersistentManifold* m = manifolds[i];
            m->refreshContactPoints(m->getBody0()->getWorldTransform(), m->getBody1()->getWorldTransform());
        }
        return;
    }
    full_->processCollision(a, b, info, result);
    relative_ = relative;
    ran_ = true;
}

SteadyPairs::SteadyPairs(btCollisionConfiguration& config, btCollisionAlgorithmCreateFunc* boxBox) {
    for (size_t i = 0; i < kShapes.size(); ++i)
        for (size_t j = 0; j < kShapes.size(); ++j)
            creates_[i][j].full = kShapes[i] == BOX_SHAPE_PROXYTYPE && kShapes[j] == BOX_SHAPE_PROXYTYPE
                                      ? boxBox
                                      : config.getCollisionAlgorithmCreateFunc(kShapes[i], kShapes[j]);
}

void SteadyPairs::Register(btCollisionDispatcher& dispatcher) {
    for (size_t i = 0; i < kShapes.size(); ++i)
        for (size_t j = 0; j < kShapes.size(); ++j)
            dispatcher.registerCollisionCreateFunc(kShapes[i], kShapes[j], &creates_[i][j]);
}

btCollisionAlgorithm*
SteadyPairs::Create::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                              const btCollisionObjectWrapper* a,
                                              const btCollisionObjectWrapper* b) {
    btCollisionAlgorithm* inner = full->CreateCollisionAlgorithm(info, a, b);
    // Triggers keep the full routine every step: their reports follow the exact overlap.
    if (!a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse())
        return inner;
    // Not from the dispatcher's pool, whose blocks fit Bullet's own routines only; the dispatcher
    // frees what is not from its pool with btAlignedFree.
    void* memory = btAlignedAlloc(sizeof(SteadyPairAlgorithm), 16);
    return new (memory) SteadyPairAlgorithm(info, a, b, inner);
}

} // namespace th::bullet
