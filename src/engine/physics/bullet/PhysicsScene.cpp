/*
 * Mirrors the engine's colliders, rigidbodies and joints in a Bullet world and advances it.
 * Registration and change calls mostly just queue work in pending_, dirtyBodies_ and jointsDirty_.
 * Sync drains these in a fixed order: first which body owns each collider, then the bodies, then
 * the joints attached to them. Step syncs, notes the state before the move, runs Bullet, writes
 * the results back and finally delivers contacts. Components point to their records through entry_
 * and record_, and a null pointer there means not registered.
 */
#include "engine/physics/bullet/PhysicsScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Chain.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/World.h"

#include <algorithm>
#include <cassert>

namespace th::bullet {
namespace {

// Unity's default contact offset: resting contacts that the solver keeps a hair apart still
// count as touching, so a box at rest does not flicker between enter and exit.
constexpr float kContactOffset = 0.01f;

// This frees the record, so raw pointers to it in the queues and in other records must be dropped
// first.
template <class T> void EraseOwned(std::vector<std::unique_ptr<T>>& list, const T* item) {
    std::erase_if(list, [item](const std::unique_ptr<T>& p) { return p.get() == item; });
}

} // namespace

// The scene's own address goes to Bullet as user data, so the scene must stay at one place in
// memory. The last argument, false, asks for the callback after the tick.
PhysicsScene::PhysicsScene() : world_(std::make_unique<World>(gravity_)), contacts_(kContactOffset) {
    world_->dynamics.setInternalTickCallback(&PhysicsScene::PostTick, this, false);
}

// Bullet holds plain pointers to what is in its world. Joints go first because they refer to
// bodies, then the objects are taken out, and the world is destroyed while the records still own
// those objects.
PhysicsScene::~PhysicsScene() {
    for (auto& j : joints_)
        DestroyJoint(*j);
    for (auto& b : bodies_)
        if (b->body && b->inWorld) world_->dynamics.removeRigidBody(b->body.get());
    for (auto& c : colliders_)
        if (c->solo && c->solo->inWorld) world_->dynamics.removeCollisionObject(c->solo->object.get());
    world_.reset();
}

// Runs inside stepSimulation, while stepping_ is set, so it may read the world but not change its
// structure.
void PhysicsScene::PostTick(btDynamicsWorld* world, btScalar) {
    auto* self = static_cast<PhysicsScene*>(world->getWorldUserInfo());
    // Bullet gives a kinematic body its velocity at the start of the step it moves in.
    for (auto& b : self->bodies_)
        if (b->body && b->rigidbody->isKinematic()) b->savedVelocity = b->body->getLinearVelocity();
    // Must come after the loop above, as the tracker copies savedVelocity into the pairs it makes.
    self->contacts_.Collect(self->world_->dispatcher);
}

// ---- registration ----

void PhysicsScene::Add(Collider& collider) {
    // Nothing is built here. The owning body may not be registered yet, so the choice is left to
    // the next sync.
    assert(!stepping_ && "colliders cannot be added while Bullet steps");
    auto entry = std::make_unique<ColliderEntry>();
    entry->collider = &collider;
    entry->serial = nextSerial_++;
    collider.entry_ = entry.get();
    pending_.push_back(entry.get());
    colliders_.push_back(std::move(entry));
}

// The serial is forgotten and the entry detached while the entry still exists. An entry can be
// queued more than once, and std::erase removes all copies, so the queue keeps no pointer to freed
// memory.
void PhysicsScene::Remove(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    if (!entry) return;
    contacts_.Forget(entry->serial);
    Detach(*entry);
    std::erase(pending_, entry);
    collider.entry_ = nullptr;
    EraseOwned(colliders_, entry);
}

void PhysicsScene::Changed(Collider& collider) {
    ColliderEntry* entry = collider.entry_;
    if (!entry) return;
    // A collider that belongs to a body is part of that body's shape, so the whole body is
    // rebuilt.
    if (entry->owner) {
        MarkDirty(*entry->owner);
        return;
    }
    DestroySolo(*entry);
    // Without this, Resolve would find the owner unchanged, still null, and return before building
    // the new object.
    entry->resolved = false;
    pending_.push_back(entry);
}

void PhysicsScene::Add(Rigidbody& rigidbody) {
    auto record = std::make_unique<BodyRecord>();
    record->rigidbody = &rigidbody;
    record->serial = nextSerial_++;
    rigidbody.record_ = record.get();
    writeOrder_.push_back(record.get());
    orderDirty_ = true;
    MarkDirty(*record);
    bodies_.push_back(std::move(record));
    // Colliders below may have been static or part of a body further up.
    MarkSubtree(rigidbody.gameObject());
}

// Undoes the links in both directions: members, joints and queues must let go of the record before
// it is freed at the end.
void PhysicsScene::Remove(Rigidbody& rigidbody) {
    BodyRecord* record = rigidbody.record_;
    if (!record) return;
    contacts_.Forget(record->serial);
    // The velocities live in the Bullet body, so they are copied to the component before that body
    // is destroyed.
    if (record->body) {
        rigidbody.velocity_ = ToTh(record->body->getLinearVelocity());
        rigidbody.angularVelocity_ = ToTh(record->body->getAngularVelocity());
    }
    DestroyBody(*record);
    // Former members are queued to find a new owner: a registered body further up, or none, which
    // makes them solo objects.
    for (ColliderEntry* m : record->members) {
        m->owner = nullptr;
        m->child = -1;
        m->resolved = false;
        pending_.push_back(m);
    }
    for (auto& j : joints_) {
        if (j->a == record) j->a = nullptr;
        if (j->b == record) j->b = nullptr;
    }
    std::erase(dirtyBodies_, record);
    std::erase(writeOrder_, record);
    // FindOwner skips a rigidbody whose record_ is null, so the queued members cannot pick this
    // one again even if the component is still on its object.
    rigidbody.record_ = nullptr;
    EraseOwned(bodies_, record);
}

// Light changes are applied in place, and the body is woken because a sleeping one would not react
// to them. Before the body exists there is nothing to apply them to.
void PhysicsScene::Changed(Rigidbody& rigidbody, bool rebuild) {
    BodyRecord* record = rigidbody.record_;
    if (!record) return;
    if (rebuild) {
        MarkDirty(*record);
    } else if (record->body) {
        ApplySettings(*record);
        record->body->activate(true);
    }
}

void PhysicsScene::Add(ConfigurableJoint& joint) {
    auto record = std::make_unique<JointRecord>();
    record->joint = &joint;
    record->serial = nextSerial_++;
    joint.record_ = record.get();
    joints_.push_back(std::move(record));
    jointsDirty_ = true;
}

void PhysicsScene::Remove(ConfigurableJoint& joint) {
    JointRecord* record = joint.record_;
    if (!record) return;
    DestroyJoint(*record);
    joint.record_ = nullptr;
    EraseOwned(joints_, record);
}

void PhysicsScene::Changed(ConfigurableJoint& joint) {
    if (!joint.record_) return;
    joint.record_->dirty = true;
    jointsDirty_ = true;
}

// Registers components that are already active, parents before children. The null tests on entry_
// and record_ make it harmless to call for objects that are partly registered. An inactive root
// ends the search for its whole subtree.
void PhysicsScene::AddExisting(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    for (auto& c : root.components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* rb = dynamic_cast<Rigidbody*>(b); rb && !rb->record_)
            Add(*rb);
        else if (auto* col = dynamic_cast<Collider*>(b); col && !col->entry_)
            Add(*col);
        else if (auto* joint = dynamic_cast<ConfigurableJoint*>(b); joint && !joint->record_)
            Add(*joint);
    }
    for (auto& child : root.children())
        AddExisting(*child);
}

// Cuts the components' links to their records. Remove and Changed calls made later then return at
// their null tests and do not reach records that are gone.
void PhysicsScene::ReleaseAll() {
    for (auto& c : colliders_)
        c->collider->entry_ = nullptr;
    for (auto& b : bodies_)
        b->rigidbody->record_ = nullptr;
    for (auto& j : joints_)
        j->joint->record_ = nullptr;
}

// ---- structure ----

BodyRecord* PhysicsScene::FindOwner(const Collider& collider) const {
    // Terrain never joins a body, so it becomes a solo object even below a rigidbody.
    if (collider.shape() == ColliderShape::Terrain) return nullptr;
    // The search starts at the collider's own object and the nearest registered body wins. With an
    // unregistered rigidbody on the parent and a registered one on the grandparent, the
    // grandparent's is chosen.
    for (const GameObject* o = &collider.gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->record_) return rb->record_;
    return nullptr;
}

// The flag keeps a body from being queued twice, and RebuildDirty clears it.
void PhysicsScene::MarkDirty(BodyRecord& record) {
    if (record.dirty) return;
    record.dirty = true;
    dirtyBodies_.push_back(&record);
}

// resolved is left as it is, so colliders whose owner turns out to be the same are not rebuilt.
void PhysicsScene::MarkSubtree(GameObject& root) {
    for (Collider* c : root.GetComponentsInChildren<Collider>(true))
        if (c->entry_) pending_.push_back(c->entry_);
}

// Leaves the entry with neither an owner nor a solo object. The old owner is marked dirty because
// its shape still includes this collider.
void PhysicsScene::Detach(ColliderEntry& entry) {
    if (BodyRecord* owner = entry.owner) {
        std::erase(owner->members, &entry);
        MarkDirty(*owner);
        entry.owner = nullptr;
        entry.child = -1;
    }
    DestroySolo(entry);
}

void PhysicsScene::Resolve(ColliderEntry& entry) {
    BodyRecord* owner = FindOwner(*entry.collider);
    // Refreshed even when the owner is the same, since the collider may have moved to other
    // ancestors below the same body.
    entry.chainKey = AncestorKey(entry.collider->gameObject());
    if (entry.resolved && owner == entry.owner) return;
    Detach(entry);
    entry.resolved = true;
    entry.owner = owner;
    if (owner) {
        auto& m = owner->members;
        // Members stay sorted by serial, so their order does not depend on when they joined:
        // serial 5 goes between 2 and 9.
        m.insert(std::upper_bound(
                     m.begin(), m.end(), &entry,
                     [](const ColliderEntry* a, const ColliderEntry* b) { return a->serial < b->serial; }),
                 &entry);
        MarkDirty(*owner);
    } else {
        BuildSolo(entry, nullptr, btTransform::getIdentity());
    }
}

// ---- the step ----

void PhysicsScene::Sync() {
    assert(!stepping_ && "the world cannot change while Bullet steps");
    ResolvePending();
    // Also queues the colliders that moved to another place in the hierarchy.
    SyncPoses();
    ResolvePending();
    RebuildDirty();
    BuildJoints();
}

// Brings a single body up to date without going over the poses of all the others. The second
// SyncPending handles whatever the pose check has queued.
void PhysicsScene::Sync(BodyRecord& record) {
    assert(!stepping_ && "the world cannot change while Bullet steps");
    SyncPending();
    if (!record.body || record.dirty) return;
    SyncPose(record);
    SyncPending();
}

// Applies queued changes but does not look for moved objects. The early return keeps it cheap when
// nothing is queued.
void PhysicsScene::SyncPending() {
    assert(!stepping_ && "the world cannot change while Bullet steps");
    if (pending_.empty() && dirtyBodies_.empty() && !jointsDirty_) return;
    ResolvePending();
    RebuildDirty();
    BuildJoints();
}

void PhysicsScene::ResolvePending() {
    while (!pending_.empty()) {
        // The queue is moved out before the loop, so entries added meanwhile go to a fresh list
        // and get another round. A duplicate does no harm: the second Resolve finds the owner
        // unchanged and returns.
        auto pending = std::move(pending_);
        pending_.clear();
        for (ColliderEntry* e : pending)
            Resolve(*e);
    }
}

void PhysicsScene::RebuildDirty() {
    // Joints refer to the bodies that are about to be rebuilt, so they must be looked at again
    // afterwards.
    if (!dirtyBodies_.empty()) jointsDirty_ = true;
    while (!dirtyBodies_.empty()) {
        auto dirty = std::move(dirtyBodies_);
        dirtyBodies_.clear();
        for (BodyRecord* b : dirty) {
            // Cleared before the rebuild, so a MarkDirty during it queues the body again and is
            // not ignored.
            b->dirty = false;
            RebuildBody(*b);
        }
    }
}

void PhysicsScene::Step(float dt) {
    Sync();
    for (auto& b : bodies_) {
        btRigidBody* body = b->body.get();
        if (!body) continue;
        b->awakeBefore = body->isActive();
        if (b->rigidbody->isKinematic()) {
            b->before = body->getInterpolationWorldTransform();
        } else {
            b->before = body->getWorldTransform();
            // Taken before the solver changes it, so a ball that lands at (0, -5, 0) still reports
            // that speed in its callback. Kinematic bodies get theirs in PostTick.
            b->savedVelocity = body->getLinearVelocity();
        }
    }
    // Has to come before the simulation, because PostTick adds pairs while it runs.
    contacts_.BeginStep();
    stepping_ = true;
    // No sub-steps, no interpolation: exactly one step of dt.
    world_->dynamics.stepSimulation(dt, 0);
    stepping_ = false;
    WriteBack();
    // Swept hits must be in the tracker before Deliver compares the sets. By then stepping_ is
    // false again, so callbacks may add and remove components.
    SweepTriggers();
    aabbsStale_ = true;
    contacts_.Deliver();
}

// Replaces the Bullet world but keeps the records. Everything is taken out of the old world before
// it goes, and queued so that the next sync builds it in the new one. Velocities are carried over
// through the components.
void PhysicsScene::NewWorld() {
    for (auto& j : joints_) {
        DestroyJoint(*j);
        j->dirty = true;
    }
    jointsDirty_ = true;
    for (auto& b : bodies_) {
        if (b->body) {
            b->rigidbody->velocity_ = ToTh(b->body->getLinearVelocity());
            b->rigidbody->angularVelocity_ = ToTh(b->body->getAngularVelocity());
        }
        DestroyBody(*b);
        MarkDirty(*b);
    }
    for (auto& c : colliders_) {
        DestroySolo(*c);
        c->resolved = false;
        pending_.push_back(c.get());
    }
    triggerCount_ = 0;
    world_ = std::make_unique<World>(gravity_);
    // The callback belongs to the world object, so the new one needs it set again; without it no
    // contacts would be collected.
    world_->dynamics.setInternalTickCallback(&PhysicsScene::PostTick, this, false);
}

// gravity_ is kept for the next NewWorld. Bullet's setGravity also writes to bodies already in the
// world, so each body's own settings are applied again after it.
void PhysicsScene::SetGravity(Vector3 gravity) {
    gravity_ = gravity;
    world_->dynamics.setGravity(ToBt(gravity));
    for (auto& b : bodies_)
        if (b->body) ApplySettings(*b);
}

// Builds the body on demand, so a caller can use it right after adding the component. During a
// step the world must not change, so the caller gets what exists, which may be null.
btRigidBody* PhysicsScene::Body(BodyRecord& record) {
    if ((record.dirty || !record.body) && !stepping_) SyncPending();
    return record.body.get();
}

void PhysicsScene::Wake(BodyRecord& record) {
    if (record.body) record.body->activate(true);
}

} // namespace th::bullet
