// Questions asked of the world: rays, sweeps of fast bodies through triggers, and who touches
// what.

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/World.h"

#include <algorithm>

namespace th::bullet {
namespace {

// Cuts infinite or huge distances, so the ray's end point stays finite.
constexpr float kMaxRayLength = 1e5f;

// Only the low five bits of the layer count, which keeps the shift below the mask's 32 bits: layer
// 33 tests bit 1.
bool InMask(const Collider& c, uint32_t mask) {
    return (mask >> (unsigned(c.layer()) & 31u)) & 1u;
}

// Keeps the closest hit, filtered in two stages: needsCollision drops whole objects before their
// shapes are tested, and addSingleResult drops single children of a body once the child that was
// hit is known.
struct RayQuery final : btCollisionWorld::ClosestRayResultCallback {
    RayQuery(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), mask_(mask), triggers_(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const Proxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!p) return false;
        // Solids of one body may sit on different layers, so the mask waits until a child is hit.
        // A body with riding triggers only has nothing to hit.
        if (p->kind == Proxy::Kind::Body) return !static_cast<const BodyRecord*>(p)->solids.empty();
        auto* solo = static_cast<const SoloObject*>(p);
        return (triggers_ || !solo->trigger) && InMask(*solo->entry->collider, mask_);
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const Proxy* p = ProxyOf(r.m_collisionObject);
        Collider* c;
        if (p->kind == Proxy::Kind::Body) {
            auto* body = static_cast<const BodyRecord*>(p);
            size_t child = 0;
            // Bullet reports a compound's child index in m_triangleIndex. A single solid is the
            // root shape itself, so its index stays 0.
            if (body->solids.size() > 1 && r.m_localShapeInfo)
                child = size_t(r.m_localShapeInfo->m_triangleIndex);
            // Returning the fraction unchanged rejects the hit, and the search goes on as if this
            // child were not there.
            if (child >= body->solids.size()) return m_closestHitFraction;
            c = body->solids[child]->collider;
            // Layers are per collider, and a compound's children may differ.
            if (!InMask(*c, mask_)) return m_closestHitFraction;
        } else {
            c = static_cast<const SoloObject*>(p)->entry->collider;
        }
        // Bullet reports only hits at least as near as the closest so far, so the last collider
        // stored here belongs to the final hit point.
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    Collider* collider = nullptr;

private:
    uint32_t mask_;
    bool triggers_;
};

// Every trigger a body's child shape passes through between two poses.
struct TriggerSweep final : btCollisionWorld::ConvexResultCallback {
    // The cast takes the body's own group, so the filter check treats it like the body itself, and
    // the mask limits it to the two trigger groups.
    TriggerSweep(BodyRecord& body, ContactTracker& tracker, int group) : body_(body), tracker_(tracker) {
        m_collisionFilterGroup = group;
        m_collisionFilterMask = kGroupStaticTrigger | kGroupBodyTrigger;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ConvexResultCallback::needsCollision(proxy)) return false;
        const Proxy* p = ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        if (!p || p->kind != Proxy::Kind::Solo) return false;
        auto* solo = static_cast<const SoloObject*>(p);
        // Triggers riding this body travel with it, so it never passes through them.
        return solo->trigger && solo->rider != &body_;
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool) override {
        auto* solo = static_cast<SoloObject*>(static_cast<Proxy*>(r.m_hitCollisionObject->getUserPointer()));
        tracker_.AddTriggerHit(*solo, body_, child);
        // Leaves the closest fraction at 1, so every trigger on the way is reported.
        return 1;
    }
    int child = 0;

private:
    BodyRecord& body_;
    ContactTracker& tracker_;
};

} // namespace

// Returns false and leaves `hit` untouched when nothing is struck. Pending colliders are built
// first, but transforms moved from code since the last Sync are not applied here.
bool PhysicsScene::Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit,
                           uint32_t layerMask, QueryTriggers triggers) {
    SyncPending();
    // Pose changes only flag the bounds as stale. The broadphase would look for moved objects at
    // their old place, so all bounds are refreshed once, however many objects moved.
    if (aabbsStale_) {
        world_->dynamics.updateAabbs();
        aabbsStale_ = false;
    }
    Vector3 dir = direction.Normalized();
    float length = std::min(maxDistance, kMaxRayLength);
    // Written as a negated test so that a NaN distance is turned away along with zero and negative
    // ones.
    if (!(length > 0) || dir == Vector3::Zero()) return false;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    RayQuery query(from, to, layerMask, triggers == QueryTriggers::Collide);
    world_->dynamics.rayTest(from, to, query);
    if (!query.hasHit() || !query.collider) return false;
    hit.collider = query.collider;
    hit.rigidbody = query.collider->attachedRigidbody();
    hit.point = ToTh(query.m_hitPointWorld);
    hit.normal = ToTh(query.m_hitNormalWorld).Normalized();
    // The fraction is relative to the shortened ray, not to maxDistance: 0.2 of a 50 unit ray is
    // 10.
    hit.distance = query.m_closestHitFraction * length;
    return true;
}

// Finds triggers that fast bodies jumped over within one step, by casting each solid from the pose
// in `before` to the current one. Sleeping bodies and bodies without solids are passed over.
void PhysicsScene::SweepTriggers() {
    if (triggerCount_ == 0) return;
    for (auto& owned : bodies_) {
        BodyRecord& r = *owned;
        if (!r.body || r.solids.empty() || !r.body->isActive()) continue;
        const btTransform& now = r.body->getWorldTransform();
        btVector3 motion = now.getOrigin() - r.before.getOrigin();
        btScalar distance = motion.length();
        // Poses one step apart overlap while the body moves less than its own length along the
        // motion; only a longer jump can skip over a trigger.
        if (distance < 1e-6f) continue;
        // The transposed rotation is its inverse, so this is the unit direction of motion in the
        // body's frame; signs go because the half extents are measured both ways.
        btVector3 local = (now.getBasis().transpose() * motion / distance).absolute();
        // Twice the dot product is the length of the body's bounds along the motion. With half
        // extents 0.5, 0.5, 2, a move of 3 along the body's x exceeds 1 and is swept, while the
        // same move along its z stays under 4 and is not.
        if (distance <= 2 * local.dot(r.halfExtents)) continue;
        TriggerSweep sweep(r, contacts_, r.rigidbody->isKinematic() ? kGroupKinematic : kGroupDynamic);
        auto* compound = r.root->isCompound() ? static_cast<btCompoundShape*>(r.root.get()) : nullptr;
        for (size_t i = 0; i < r.solids.size(); ++i) {
            const btCollisionShape* shape = compound ? compound->getChildShape(int(i)) : r.root.get();
            // Bullet can sweep convex shapes only, so others, such as a heightfield, are left out.
            if (!shape->isConvex()) continue;
            sweep.child = int(i);
            world_->dynamics.convexSweepTest(static_cast<const btConvexShape*>(shape),
                                             r.before * r.childLocal[i], now * r.childLocal[i], sweep);
        }
    }
}

// Wakes whatever shares a contact manifold with `object`, which may be on either side of the pair.
// Call it before the object is moved and its cached contacts are dropped: afterwards the
// neighbours can no longer be found, and a sleeping body would stay hanging where its support used
// to be.
void PhysicsScene::WakeTouching(const btCollisionObject* object) {
    int manifolds = world_->dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = world_->dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == object)
            other = m->getBody1();
        else if (m->getBody1() == object)
            other = m->getBody0();
        // Not forced: statics and kinematic bodies stay as they are.
        if (other) const_cast<btCollisionObject*>(other)->activate();
    }
}

} // namespace th::bullet
