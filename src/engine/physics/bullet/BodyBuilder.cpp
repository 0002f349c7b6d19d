// Building and tearing down the Bullet objects of bodies, static colliders, triggers and joints.

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Chain.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/ShapeFactory.h"
#include "engine/physics/bullet/World.h"

#include <BulletDynamics/ConstraintSolver/btGeneric6DofSpring2Constraint.h>

#include <algorithm>
#include <cmath>

namespace th::bullet {
namespace {

// Our drag divides the velocity by (1 + drag dt) each step; Bullet multiplies it by
// (1 - damping)^dt.
float Damping(float drag) {
    // Written as a negated test so that NaN returns 0 along with zero and negative drag.
    if (!(drag > 0)) return 0;
    float dt = Time::kFixedDeltaTime;
    // Solves (1 - damping)^dt = 1 / (1 + drag dt). With a 0.02 s step and drag 1, damping is 1 -
    // 1.02^-50, about 0.63, and each step then divides the velocity by 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// The shape's frame in the world: the collider object's pose moved by its scaled centre.
btTransform ShapeWorld(const Collider& c, const btTransform& shapeOffset) {
    const Transform& t = c.gameObject().transform();
    // The object's scale moves the centre through TransformPoint but is not in the result; the
    // shape's own size gets it in MakeShape.
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.center()))) * shapeOffset;
}

// The names stand in the order of Bullet's RotateOrder values, so the index converts directly.
// Unknown text leaves order untouched, which keeps the caller's default.
bool ParseOrder(const std::string& text, RotateOrder& order) {
    static const char* names[] = {"XYZ", "XZY", "YXZ", "YZX", "ZXY", "ZYX"};
    for (int i = 0; i < 6; ++i)
        if (text == names[i]) {
            order = RotateOrder(i);
            return true;
        }
    return false;
}

} // namespace

// Safe to repeat on a live body: each branch also undoes what its opposite set earlier.
void PhysicsScene::ApplySettings(BodyRecord& record) {
    Rigidbody& rb = *record.rigidbody;
    btRigidBody& body = *record.body;
    body.setDamping(Damping(rb.drag()), Damping(rb.angularDrag()));
    bool falls = rb.useGravity() && !rb.isKinematic();
    body.setGravity(falls ? ToBt(gravity_) : btVector3(0, 0, 0));
    if (rb.continuousCollision()) {
        // Bullet sweeps only when a step's motion exceeds the threshold. For a smallest extent of
        // 0.5 m that is 0.25 m per step, with a sphere of radius 0.225 m.
        body.setCcdMotionThreshold(0.5f * record.minExtent);
        // The largest sphere inside the shape: it stops where the shape would, without sinking in.
        body.setCcdSweptSphereRadius(0.45f * record.minExtent);
    } else {
        // A threshold of 0 switches the sweep off.
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    // The forced call is needed both ways, since setActivationState refuses to leave
    // DISABLE_DEACTIVATION.
    if (!rb.canSleep())
        body.forceActivationState(DISABLE_DEACTIVATION);
    else if (body.getActivationState() == DISABLE_DEACTIVATION)
        body.forceActivationState(ACTIVE_TAG);
}

void PhysicsScene::AddBodyToWorld(BodyRecord& record) {
    // Bullet takes group and mask when the body is added, so a kinematic switch has to remove the
    // body and come through here again.
    bool kinematic = record.rigidbody->isKinematic();
    int group = kinematic ? kGroupKinematic : kGroupDynamic;
    int mask = kinematic ? kMaskKinematic : kMaskDynamic;
    if (record.solids.empty()) mask = 0; // only riding triggers: the body itself touches nothing
    world_->dynamics.addRigidBody(record.body.get(), group, mask);
    record.inWorld = true;
    // addRigidBody sets world gravity on bodies it thinks dynamic; ours is per body.
    ApplySettings(record);
}

// Replaces the body and everything hanging on it: saves the velocities, tears down, gathers the
// solid shapes in object space, finds the mass frame, creates the body and adds it, then builds
// the riding triggers. Joints are dropped on the way and come back in BuildJoints.
void PhysicsScene::RebuildBody(BodyRecord& record) {
    Rigidbody& rb = *record.rigidbody;
    GameObject& go = rb.gameObject();
    btVector3 linear = ToBt(rb.velocity_), angular = ToBt(rb.angularVelocity_);
    if (record.body) {
        // The live velocity wins over the stored one. It must be read before DestroyBody frees the
        // body.
        linear = record.body->getLinearVelocity();
        angular = record.body->getAngularVelocity();
    }
    DestroyBody(record);

    btTransform objectWorld = ObjectPose(go);
    btTransform toObject = objectWorld.inverse();
    record.bakedScale = go.transform().lossyScale();

    std::vector<btTransform> frames;
    std::vector<float> volumes;
    for (ColliderEntry* m : record.members) {
        Collider& c = *m->collider;
        // The index into solids, or -1 for triggers and colliders without a shape: a box, a
        // trigger and a sphere get 0, -1 and 1.
        m->child = -1;
        m->poseStamp = ChainStamp(c.gameObject(), &go);
        if (c.isTrigger()) continue;
        BuiltShape s = MakeShape(c, c.gameObject().transform().lossyScale());
        if (!s.shape) continue;
        m->child = int(record.solids.size());
        record.solids.push_back(m);
        // solids, frames, volumes and shapes grow together, so one index means the same collider
        // in all four.
        frames.push_back(toObject * ShapeWorld(c, s.offset));
        volumes.push_back(s.volume);
        record.shapes.push_back(std::move(s.shape));
    }

    float mass = rb.mass();
    if (!(mass > 0)) {
        Log::Warning("Rigidbody on " + go.name() + ": mass must be above 0 kg; using 1 kg");
        mass = 1;
    }
    size_t n = record.solids.size();
    record.childLocal.assign(n, btTransform::getIdentity());
    record.principal.setIdentity();
    if (n == 0) {
        // A body without solid shapes still needs a non-zero inertia to turn under torque: 2/5 m
        // r^2 with r = 0.5 is 0.1 m, or 32 kg m^2 for 320 kg.
        record.root = std::make_unique<btEmptyShape>();
        record.inertia = btVector3(1, 1, 1) * (0.1f * mass); // a 0.5 m ball's
    } else if (n == 1 && rb.automaticCenterOfMass()) {
        // A lone shape needs no compound: the body takes over the shape's frame, and childLocal
        // stays identity. A centre set by hand needs the shape offset from the body's origin, so
        // that case goes to the compound below.
        record.principal = frames[0];
        record.root = std::move(record.shapes[0]);
        record.shapes.clear();
        record.root->calculateLocalInertia(mass, record.inertia);
    } else {
        // The compound keeps raw pointers to its children; record.shapes owns them and must
        // outlive it.
        auto compound = std::make_unique<btCompoundShape>(true, int(n));
        for (size_t i = 0; i < n; ++i)
            compound->addChildShape(frames[i], record.shapes[i].get());
        float total = 0;
        for (float v : volumes)
            total += v;
        std::vector<btScalar> masses(n);
        // Mass is shared by volume: 300 kg over volumes 1 and 2 gives 100 and 200 kg. If no shape
        // has volume, the shares are equal.
        for (size_t i = 0; i < n; ++i)
            masses[i] = total > 0 ? mass * volumes[i] / total : mass / float(n);
        compound->calculatePrincipalAxisTransform(masses.data(), record.principal, record.inertia);
        // Only the origin is replaced; the principal axes and the inertia computed above stay.
        if (!rb.automaticCenterOfMass()) record.principal.setOrigin(ToBt(rb.centerOfMass_));
        btTransform toPrincipal = record.principal.inverse();
        for (size_t i = 0; i < n; ++i) {
            // Children went in relative to the object but must sit relative to the body's frame.
            // With no rotation, a child at x = 1 and a centre at x = 0.25 give 0.75. The false
            // defers the bounds to the single recalculation after the loop.
            record.childLocal[i] = toPrincipal * frames[i];
            compound->updateChildTransform(int(i), record.childLocal[i], false);
        }
        compound->recalculateLocalAabb();
        record.root = std::move(compound);
    }
    // The compound branch did this for bodies with shapes; an empty body gets its hand-set centre
    // here.
    if (n == 0 && !rb.automaticCenterOfMass()) record.principal.setOrigin(ToBt(rb.centerOfMass_));

    btVector3 lo, hi;
    record.root->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    // The floor keeps a flat shape from giving a zero motion threshold, which would turn
    // continuous collision off.
    record.minExtent = n ? std::max(1e-3f, extent[extent.minAxis()]) : 1.0f;
    record.halfExtents = n ? extent * 0.5f : btVector3(0.5f, 0.5f, 0.5f);
    // A Bullet body has a single friction and restitution, taken from the first solid below. When
    // the solids differ, the custom material flag asks Bullet for a callback on new contacts.
    record.mixedMaterials = false;
    for (ColliderEntry* s : record.solids)
        if (s->collider->friction() != record.solids[0]->collider->friction() ||
            s->collider->bounciness() != record.solids[0]->collider->bounciness())
            record.mixedMaterials = true;

    bool kinematic = rb.isKinematic();
    // Bullet gets zero mass and inertia for a kinematic body, but record.inertia keeps the real
    // one, so SetKinematic can make it dynamic again without a rebuild.
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, nullptr, record.root.get(),
                                                  kinematic ? btVector3(0, 0, 0) : record.inertia);
    // The body's origin is the centre of mass, not the object's origin: going back to the object's
    // pose takes the inverse of principal.
    info.m_startWorldTransform = objectWorld * record.principal;
    if (n) {
        info.m_friction = record.solids[0]->collider->friction();
        info.m_restitution = record.solids[0]->collider->bounciness();
    }
    record.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *record.body;
    // A void pointer carries no type, so bodies and solos both store their Proxy base and can be
    // read back the same way.
    body.setUserPointer(static_cast<Proxy*>(&record));
    int flags = body.getCollisionFlags();
    // Mass 0 marks a body static; a kinematic one must not be, or Bullet never moves it.
    if (kinematic)
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    if (record.mixedMaterials) flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    body.setCollisionFlags(flags);
    // With this flag Bullet's world leaves the body's gravity alone, and the value from
    // ApplySettings stays.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    AddBodyToWorld(record);
    if (!kinematic) {
        body.setLinearVelocity(linear);
        body.setAngularVelocity(angular);
    }

    // Riding triggers are placed from the body's world transform, so they come after the body.
    for (ColliderEntry* m : record.members)
        if (m->collider->isTrigger()) BuildSolo(*m, &record, record.principal);

    // Joints compare this with the generation they were built against to notice a new body.
    ++record.generation;
    record.moved = false;
    record.depth = Depth(go);
    orderDirty_ = true;
    RecordStamps(record);
    record.ancestorStamp = AncestorStamp(go);
    aabbsStale_ = true;
    // A move requested before the build is still pending and is applied to the new body.
    if (record.moveTarget) ApplyMove(record);
}

// Takes things down from the outside in: triggers and joints, then the body, then the root shape,
// then its children, because each refers to what is freed after it.
void PhysicsScene::DestroyBody(BodyRecord& record) {
    for (ColliderEntry* m : record.members)
        if (m->solo) DestroySolo(*m);
    if (record.body) {
        DestroyJointsOf(record);
        if (record.inWorld) {
            // Done while the body is still in the world; sleeping neighbours that rested on it
            // would otherwise stay where they are.
            WakeTouching(record.body.get());
            world_->dynamics.removeRigidBody(record.body.get());
        }
        record.inWorld = false;
        record.body.reset();
    }
    record.root.reset();
    record.shapes.clear();
    record.solids.clear();
    record.childLocal.clear();
}

// Switches in place, without a rebuild. A missing or outdated body is only marked, since
// RebuildBody reads the kinematic flag itself.
void PhysicsScene::SetKinematic(BodyRecord& record) {
    if (!record.body || record.dirty) {
        MarkDirty(record);
        return;
    }
    btRigidBody& body = *record.body;
    Rigidbody& rb = *record.rigidbody;
    WakeTouching(&body);
    // Out of the world, new mass and flags, at rest, and back in: Bullet then holds no stale
    // pose, velocity or contact for it.
    world_->dynamics.removeRigidBody(&body);
    int flags = body.getCollisionFlags();
    if (rb.isKinematic()) {
        body.setMassProps(0, btVector3(0, 0, 0));
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        // Restores the inertia saved by the last RebuildBody, with the same 1 kg fallback for a
        // bad mass.
        body.setMassProps(rb.mass() > 0 ? rb.mass() : 1, record.inertia);
        flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    // Must follow setMassProps, which changes the static flag by itself according to the mass.
    body.setCollisionFlags(flags);
    // setMassProps changes only the local inertia; this brings the world tensor in line with it.
    body.updateInertiaTensor();
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet derives a kinematic body's velocity from the interpolation pose, so an old one there
    // would read as motion.
    body.setInterpolationWorldTransform(body.getWorldTransform());
    body.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    AddBodyToWorld(record);
    body.activate(true);
}

// Makes a collision object of its own for a static collider or a trigger. With a rider it is a
// trigger carried by that body; with null it stands in the world by itself.
void PhysicsScene::BuildSolo(ColliderEntry& entry, BodyRecord* rider, const btTransform& riderPrincipal) {
    Collider& c = *entry.collider;
    const Transform& t = c.gameObject().transform();
    BuiltShape s = MakeShape(c, t.lossyScale());
    // Without a shape the entry is left with no solo, which DestroySolo accepts.
    if (!s.shape) return;
    auto solo = std::make_unique<SoloObject>();
    solo->entry = &entry;
    solo->rider = rider;
    solo->trigger = c.isTrigger();
    solo->scale = t.lossyScale();
    // Bullet's heightfield shape reads its samples in place, so they are kept with the shape.
    solo->heights = std::move(s.heights);
    solo->shape = std::move(s.shape);
    btTransform shapeWorld = ShapeWorld(c, s.offset);
    solo->offset = ObjectPose(c.gameObject()).inverse() * shapeWorld;

    solo->object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *solo->object;
    object.setCollisionShape(solo->shape.get());
    object.setUserPointer(static_cast<Proxy*>(solo.get()));
    object.setFriction(c.friction());
    object.setRestitution(c.bounciness());
    int flags = object.getCollisionFlags();
    if (solo->trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    flags |= rider ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);

    int group, mask;
    if (rider) {
        btTransform riderObject = ObjectPose(rider->rigidbody->gameObject()) * riderPrincipal;
        // The offset is taken between two transform poses, then applied to the body's simulated
        // pose, so the trigger sits right on the body even where the two poses differ.
        solo->local = riderObject.inverse() * shapeWorld;
        object.setWorldTransform(rider->body->getWorldTransform() * solo->local);
        group = kGroupBodyTrigger;
        mask = kMaskBodyTrigger;
    } else {
        object.setWorldTransform(shapeWorld);
        group = solo->trigger ? kGroupStaticTrigger : kGroupStatic;
        mask = solo->trigger ? kMaskStaticTrigger : kMaskStatic;
        // Static objects never need their own narrow phase: a pair runs while the other is awake.
        object.setActivationState(ISLAND_SLEEPING);
        // A rider's stamp is set in RebuildBody, measured up to the body's object; this one has no
        // such end point.
        entry.poseStamp = ChainStamp(c.gameObject());
    }
    world_->dynamics.addCollisionObject(&object, group, mask);
    solo->inWorld = true;
    // Paired with the decrement in DestroySolo, which also runs only for objects in the world.
    if (solo->trigger) ++triggerCount_;
    entry.solo = std::move(solo);
    aabbsStale_ = true;
}

void PhysicsScene::DestroySolo(ColliderEntry& entry) {
    if (!entry.solo) return;
    if (entry.solo->inWorld) {
        if (entry.solo->trigger)
            --triggerCount_;
        else
            WakeTouching(entry.solo->object.get());
        world_->dynamics.removeCollisionObject(entry.solo->object.get());
    }
    entry.solo.reset();
}

void PhysicsScene::DestroyJoint(JointRecord& joint) {
    if (!joint.constraint) return;
    world_->dynamics.removeConstraint(joint.constraint.get());
    joint.constraint.reset();
}

// A joint refers to both of its bodies, so losing either one ends the constraint. The record in
// joints_ stays for BuildJoints to use again.
void PhysicsScene::DestroyJointsOf(const BodyRecord& record) {
    for (auto& j : joints_)
        if (j->constraint && (j->a == &record || j->b == &record)) DestroyJoint(*j);
}

void PhysicsScene::BuildJoints() {
    for (auto& jr : joints_) {
        ConfigurableJoint& j = *jr->joint;
        GameObject& goA = j.gameObject();
        Rigidbody* rbA = goA.GetComponent<Rigidbody>();
        BodyRecord* a = rbA ? rbA->record_ : nullptr;
        Rigidbody* rbB = j.connectedBody.Get();
        BodyRecord* b = rbB ? rbB->record_ : nullptr;
        // Both bodies must be built, except that no connected Rigidbody at all means a joint to
        // the world. A body cannot be joined to itself.
        bool ready = a && a->body && (!rbB || (b && b->body)) && a != b;
        if (jr->constraint && !jr->dirty && a == jr->a && b == jr->b && a->generation == jr->generationA &&
            (!b || b->generation == jr->generationB))
            continue;
        DestroyJoint(*jr);
        jr->a = a;
        jr->b = b;
        if (!ready) {
            // Said once: a joint without a body of its own is a scene mistake.
            if (!rbA && jr->dirty)
                Log::Error("ConfigurableJoint on " + goA.name() + " needs a Rigidbody on its object");
            // Clearing this silences the error, not the retry: with no constraint the skip test
            // above fails, so the joint is tried again on every call.
            jr->dirty = false;
            continue;
        }
        jr->dirty = false;
        RotateOrder order = RO_YXZ;
        if (!ParseOrder(j.rotationOrder, order))
            Log::Warning("ConfigurableJoint on " + goA.name() + ": unknown rotationOrder \"" +
                         j.rotationOrder + "\"; using YXZ");

        // A connected body that is gone leaves the joint holding on to the world.
        if (jr->framesKnown && jr->framesToBody != (rbB != nullptr)) jr->framesKnown = false;
        // Frames are worked out once and kept relative to the objects. Taking them again at each
        // rebuild would make the current stretch or bend the new rest pose.
        if (!jr->framesKnown) {
            btTransform objectA = ObjectPose(goA);
            btTransform jointWorld(objectA.getRotation(), ToBt(goA.transform().TransformPoint(j.anchor)));
            jr->frameA = objectA.inverse() * jointWorld;
            if (rbB) {
                GameObject& goB = rbB->gameObject();
                btTransform objectB = ObjectPose(goB);
                if (j.autoConfigureConnectedAnchor) {
                    // Both frames come from one world pose, so the joint starts with zero error.
                    jr->frameB = objectB.inverse() * jointWorld;
                } else {
                    // The anchor sits on the connected body, but the axes still come from the
                    // joint's own object.
                    btTransform anchorB(objectA.getRotation(),
                                        ToBt(goB.transform().TransformPoint(j.connectedAnchor)));
                    jr->frameB = objectB.inverse() * anchorB;
                }
            } else {
                jr->frameB = jointWorld;
            }
            jr->framesKnown = true;
            jr->framesToBody = rbB != nullptr;
        }
        // Stored frames are relative to the object, Bullet's to the centre of mass. Converting
        // here lets a changed mass centre leave the joint where it was on the object.
        btTransform inA = a->principal.inverse() * jr->frameA;
        std::unique_ptr<btGeneric6DofSpring2Constraint> c;
        if (b) {
            btTransform inB = b->principal.inverse() * jr->frameB;
            c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, inA, inB, order);
        } else {
            // Bullet's one-body form puts the body second and the world first.
            c = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, inA, order);
            // The constructor takes the world frame from the body's present pose; this puts the
            // stored one back.
            c->setFrames(jr->frameB, inA);
        }
        // In Bullet an axis with equal limits is locked, and one whose low limit is above its high
        // limit is free. Linear limits pass unchanged; angles go from degrees to radians, 90
        // becoming about 1.57.
        c->setLinearLowerLimit(ToBt(j.linearLimitLow));
        c->setLinearUpperLimit(ToBt(j.linearLimitHigh));
        c->setAngularLowerLimit(ToBt(j.angularLimitLow * kDegToRad));
        c->setAngularUpperLimit(ToBt(j.angularLimitHigh * kDegToRad));
        // Bullet corrects 20 % of a linear limit's error per step, which lets a hitch stretch
        // visibly under load; 80 % holds it without jitter.
        for (int axis = 0; axis < 3; ++axis)
            c->setParam(BT_CONSTRAINT_STOP_ERP, 0.8f, axis);
        // The parameter asks whether to disable collision between the joined bodies, hence the
        // negation.
        world_->dynamics.addConstraint(c.get(), !j.enableCollision);
        jr->generationA = a->generation;
        // The 0 for a world joint is never compared, as the skip test checks b first.
        jr->generationB = b ? b->generation : 0;
        jr->constraint = std::move(c);
    }
    jointsDirty_ = false;
}

} // namespace th::bullet
