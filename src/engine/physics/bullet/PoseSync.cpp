// Poses between transforms and bodies: moves made from code before a step, body poses written
// back after it.

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Chain.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/World.h"

#include <algorithm>

namespace th::bullet {

btTransform PhysicsScene::ObjectPose(const GameObject& object) const {
    const Transform& t = object.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.position()));
}

void PhysicsScene::SyncPoses() {
    for (auto& owned : bodies_) {
        BodyRecord& r = *owned;
        if (r.body && !r.dirty) {
            SyncPose(r);
            continue;
        }
        // Rebuilt anyway; only a collider that left its subtree needs another owner.
        for (ColliderEntry* m : r.members)
            if (AncestorKey(m->collider->gameObject()) != m->chainKey) pending_.push_back(m);
    }
    for (auto& e : colliders_) {
        if (!e->resolved || e->owner) continue;
        SoloObject* solo = e->solo.get();
        const GameObject& go = e->collider->gameObject();
        if (!solo) {
            // No shape to place (a degenerate size): only its owner may change.
            if (AncestorKey(go) != e->chainKey) pending_.push_back(e.get());
            continue;
        }
        uint64_t stamp = ChainStamp(go);
        if (stamp == e->poseStamp) continue;
        // Moved to another place in the hierarchy: it may belong to a body now.
        if (AncestorKey(go) != e->chainKey) {
            Resolve(*e);
            if (e->solo.get() != solo) continue;
        }
        if (!(go.transform().lossyScale() == solo->scale)) {
            DestroySolo(*e);
            BuildSolo(*e, nullptr, btTransform::getIdentity());
            continue;
        }
        e->poseStamp = stamp;
        WakeTouching(solo->object.get());
        solo->object->setWorldTransform(ObjectPose(go) * solo->offset);
        world_->dynamics.updateSingleAabb(solo->object.get());
        aabbsStale_ = true;
    }
}

void PhysicsScene::SyncPose(BodyRecord& r) {
    GameObject& go = r.rigidbody->gameObject();
    bool childMoved = false;
    for (ColliderEntry* m : r.members) {
        const GameObject& child = m->collider->gameObject();
        if (ChainStamp(child, &go) == m->poseStamp) continue;
        childMoved = true;
        if (AncestorKey(child) != m->chainKey) pending_.push_back(m);
    }
    if (childMoved) {
        MarkDirty(r);
        return;
    }
    const Transform& t = go.transform();
    bool own = t.changeCount() != r.ownCount;
    uint64_t ancestors = AncestorStamp(go);
    if (own || ancestors != r.ancestorStamp) {
        int depth = Depth(go);
        if (depth != r.depth) {
            r.depth = depth;
            orderDirty_ = true;
        }
        if (!(t.lossyScale() == r.bakedScale)) {
            MarkDirty(r);
            return;
        }
        btTransform target = ObjectPose(go) * r.principal;
        if (r.rigidbody->isKinematic() && !own) {
            // Carried by a moving parent: travel there over the step.
            r.body->setWorldTransform(target);
            r.body->activate(true);
            MoveRiders(r, false);
            aabbsStale_ = true;
        } else if (!SamePose(target, r.body->getWorldTransform())) {
            Teleport(r, target);
        }
        r.ownCount = t.changeCount();
        r.ancestorStamp = ancestors;
    }
    if (r.moveTarget) ApplyMove(r);
}

void PhysicsScene::Teleport(BodyRecord& r, const btTransform& bodyPose) {
    btRigidBody& body = *r.body;
    // A body of riding triggers only (a seated rider's limbs) holds no contact of its own.
    bool solid = !r.solids.empty();
    if (solid) WakeTouching(&body);
    body.setWorldTransform(bodyPose);
    body.setInterpolationWorldTransform(bodyPose);
    if (r.rigidbody->isKinematic()) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    // Contacts cached at the old place would push it at the new one.
    if (btBroadphaseProxy* handle = body.getBroadphaseHandle(); handle && solid)
        world_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(handle, &world_->dispatcher);
    // Awake, so the step gives it and its riders their new bounds.
    body.activate(true);
    MoveRiders(r, false);
    aabbsStale_ = true;
}

void PhysicsScene::ApplyMove(BodyRecord& r) {
    r.moveTarget = false;
    btTransform target = ToBt(r.movePosition, r.moveRotation.Normalized()) * r.principal;
    if (!r.rigidbody->isKinematic()) {
        Teleport(r, target);
        return;
    }
    r.body->setWorldTransform(target);
    r.body->activate(true);
    r.moved = true;
    MoveRiders(r, false);
    aabbsStale_ = true;
}

void PhysicsScene::MoveRiders(BodyRecord& r, bool updateBounds) {
    for (ColliderEntry* m : r.members) {
        SoloObject* solo = m->solo.get();
        if (!solo || solo->rider != &r) continue;
        solo->object->setWorldTransform(r.body->getWorldTransform() * solo->local);
        if (updateBounds && solo->inWorld) world_->dynamics.updateSingleAabb(solo->object.get());
    }
}

void PhysicsScene::RecordStamps(BodyRecord& r) {
    const GameObject& go = r.rigidbody->gameObject();
    r.ownCount = go.transform().changeCount();
    // A kinematic body keeps the stamp from before the write-back, so a dynamic parent's move
    // reaches it at the next step.
    if (!r.rigidbody->isKinematic()) r.ancestorStamp = AncestorStamp(go);
}

void PhysicsScene::WriteBack() {
    if (orderDirty_) {
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const BodyRecord* a, const BodyRecord* b) { return a->depth < b->depth; });
        orderDirty_ = false;
    }
    for (BodyRecord* r : writeOrder_) {
        if (!r->body) continue;
        bool write;
        if (r->rigidbody->isKinematic()) {
            write = r->moved;
            r->moved = false;
        } else {
            bool awake = r->body->isActive();
            // A body under a parent is written even asleep: the parent may have moved.
            write = awake || r->awakeBefore || r->depth > 0;
            // Bounds now: the trigger sweeps after the step look for them.
            if (awake || r->awakeBefore) MoveRiders(*r, true);
        }
        if (write) {
            btTransform pose = r->body->getWorldTransform() * r->principal.inverse();
            r->rigidbody->transform().SetPositionAndRotation(ToTh(pose.getOrigin()),
                                                             ToTh(pose.getRotation()));
        }
    }
    for (BodyRecord* r : writeOrder_)
        if (r->body) RecordStamps(*r);
}

} // namespace th::bullet
