/*
 * Assembles a Bullet world and narrows what it has to collide. A pair first has to pass
 * PairFilter; the dispatcher then picks its algorithm from the table steadyPairs registers, where
 * two boxes go through BoxBoxAlgorithms, and new contacts on objects that ask for it get their
 * friction and bounce from CombineMaterials. The hooks go in from World's constructor, before a
 * step can create pairs, and point at World's own members.
 */
#include "engine/physics/bullet/World.h"

#include "engine/physics/Collider.h"
#include "engine/physics/bullet/Convert.h"

namespace th::bullet {
namespace {

// A body stands for itself and a solo object for its rider, so both reduce to one comparable
// pointer; an object with no proxy gives null.
const BodyRecord* RiderOf(const btBroadphaseProxy* proxy) {
    const Proxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (!p) return nullptr;
    if (p->kind == Proxy::Kind::Body) return static_cast<const BodyRecord*>(p);
    return static_cast<const SoloObject*>(p)->rider;
}

// Starts from the object's own values and replaces them only for a mixed body with a valid child
// index, so a negative or out-of-range index falls back to the whole object's material.
void Material(const btCollisionObjectWrapper* wrapper, int index, btScalar& friction, btScalar& restitution) {
    const btCollisionObject* object = wrapper->getCollisionObject();
    friction = object->getFriction();
    restitution = object->getRestitution();
    const Proxy* p = ProxyOf(object);
    if (!p || p->kind != Proxy::Kind::Body) return;
    auto* body = static_cast<const BodyRecord*>(p);
    if (!body->mixedMaterials || index < 0 || size_t(index) >= body->solids.size()) return;
    const Collider* c = body->solids[size_t(index)]->collider;
    friction = c->friction();
    restitution = c->bounciness();
}

// Bullet keeps one friction per collision object; a compound whose colliders differ asks for
// this callback (CF_CUSTOM_MATERIAL_CALLBACK) and gets each child's own material.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    btScalar f0, r0, f1, r1;
    Material(w0, index0, f0, r0);
    Material(w1, index1, f1, r1);
    // Products, so friction 0.5 against 0.8 gives 0.4, and a zero on either side gives zero.
    cp.m_combinedFriction = f0 * f1;
    cp.m_combinedRestitution = r0 * r1;
    return true;
}

} // namespace

BoxBoxAlgorithms::BoxBoxAlgorithms(btCollisionAlgorithmCreateFunc* exactBoxBox) : exact(exactBoxBox) {
    convex.m_numPerturbationIterations = 3;
    convex.m_minimumPointsPerturbationThreshold = 3;
}

btCollisionAlgorithm* BoxBoxAlgorithms::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                 const btCollisionObjectWrapper* a,
                                                                 const btCollisionObjectWrapper* b) {
    bool trigger =
        !a->getCollisionObject()->hasContactResponse() || !b->getCollisionObject()->hasContactResponse();
    return (trigger ? exact : static_cast<btCollisionAlgorithmCreateFunc*>(&convex))
        ->CreateCollisionAlgorithm(info, a, b);
}

// Only awake objects need new bounds each step; static ones moved by hand are updated at once.
void DynamicsWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!object->isActive()) continue;
        const Proxy* p = ProxyOf(object);
        if (p && p->kind == Proxy::Kind::Body && static_cast<const BodyRecord*>(p)->solids.empty()) continue;
        updateSingleAabb(object);
    }
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const {
    // Both sides must accept: a mask on one object alone is enough to refuse the pair.
    if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) ||
        !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
        return false;
    const BodyRecord* ra = RiderOf(a);
    // Null riders have to pass here, or two objects without a body would compare equal and never
    // collide.
    return !ra || ra != RiderOf(b);
}

World::World(Vector3 gravity) {
    // The dispatcher keeps pointers into steadyPairs, which in turn points at boxBox, so both must
    // outlive it; their place before it in World sees to that.
    steadyPairs.Register(dispatcher);
    dynamics.setGravity(ToBt(gravity));
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // A Bullet global; it only serves objects that ask for it, so it stays set.
    gContactAddedCallback = &CombineMaterials;
}

} // namespace th::bullet
