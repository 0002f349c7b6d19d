/*
 * Keeps a body's settings and stored velocities, and passes reads and changes on to the Bullet
 * body held in its scene record, when there is one. OnEnable and OnDisable hand the component to
 * the physics scene and take it out again. Velocity reads and WakeUp go through Built and use the
 * body only if it already exists, while forces, torques and Sleep ask the scene for it first.
 * Without a record the property setters just store their value. Poses asked for with MovePosition
 * and MoveRotation wait in the record until the scene applies them.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace th {

using bullet::ToBt;
using bullet::ToTh;

namespace {

// The built body, without building one.
btRigidBody* Built(bullet::BodyRecord* record) {
    return record ? record->body.get() : nullptr;
}

} // namespace

// Pass true for mass and centre of mass, which are baked into the body's inertia and frame, and
// false for what ApplySettings can set on a live body. Having a record implies a live
// PhysicsSystem, so Current() is used unchecked.
void Rigidbody::Changed(bool rebuild) {
    if (record_) PhysicsSystem::Current()->scene().Changed(*this, rebuild);
}

void Rigidbody::SetMass(float kg) {
    mass_ = kg;
    Changed(true);
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = Built(record_);
    return b ? ToTh(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    // Stored even when a body exists; RebuildBody falls back on this value when it has no old body
    // to read from.
    velocity_ = v;
    if (btRigidBody* b = Built(record_); b && !isKinematic_) {
        b->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a Bullet body, and a sleeping one would not move.
        b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = Built(record_);
    return b ? ToTh(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 v) {
    angularVelocity_ = v;
    if (btRigidBody* b = Built(record_); b && !isKinematic_) {
        b->setAngularVelocity(ToBt(v));
        b->activate(true);
    }
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    if (kinematic == isKinematic_) return;
    // The flag must change before the scene call, because SetKinematic reads it back to choose the
    // mass and flags.
    isKinematic_ = kinematic;
    // Clearing the stored velocities makes a body that is still to be built start at rest too.
    velocity_ = {};
    angularVelocity_ = {};
    if (record_) PhysicsSystem::Current()->scene().SetKinematic(*record_);
}

void Rigidbody::SetDrag(float drag) {
    drag_ = drag;
    Changed(false);
}

void Rigidbody::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    Changed(false);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    Changed(false);
}

void Rigidbody::SetContinuousCollision(bool on) {
    continuousCollision_ = on;
    Changed(false);
}

void Rigidbody::SetCanSleep(bool can) {
    canSleep_ = can;
    Changed(false);
}

Vector3 Rigidbody::centerOfMass() const {
    // The principal frame's origin is the computed centre in object space. Before the first build
    // there is none, so the stored value is returned even in automatic mode.
    if (record_ && record_->body && automaticCenterOfMass_) return ToTh(record_->principal.getOrigin());
    return centerOfMass_;
}

void Rigidbody::SetCenterOfMass(Vector3 local) {
    centerOfMass_ = local;
    automaticCenterOfMass_ = false;
    Changed(true);
}

void Rigidbody::ResetCenterOfMass() {
    automaticCenterOfMass_ = true;
    Changed(true);
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (btRigidBody* b = Built(record_)) return ToTh(b->getCenterOfMassPosition());
    // Rotation and position only, no scale: a centre at (0, 1, 0) stays 1 m from the origin of an
    // object scaled by 2.
    return transform().position() + transform().rotation() * centerOfMass();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    btRigidBody* b = record_ ? PhysicsSystem::Current()->scene().Body(*record_) : nullptr;
    if (!b || isKinematic_) return;
    btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        b->applyCentralForce(f);
        break;
    case ForceMode::Acceleration:
        // Dividing by the inverse mass multiplies by the mass: 2 m/s^2 on 320 kg becomes 640 N.
        // The kinematic check above keeps the zero inverse mass of such bodies out of this.
        b->applyCentralForce(f / b->getInvMass());
        break;
    case ForceMode::Impulse:
        b->applyCentralImpulse(f);
        break;
    case ForceMode::VelocityChange:
        b->setLinearVelocity(b->getLinearVelocity() + f);
        break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(transform().TransformDirection(localForce), mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = record_ ? PhysicsSystem::Current()->scene().Body(*record_) : nullptr;
    if (!b || isKinematic_) return;
    btVector3 t = ToBt(torque);
    // Angular acceleration times the world inertia tensor (R I R^T) gives the torque.
    auto inertiaTimes = [&](const btVector3& v) {
        // The body's axes are its principal axes, so in that frame the inertia is a plain
        // diagonal: turn the vector in, scale each axis, turn it back.
        btMatrix3x3 r = b->getWorldTransform().getBasis();
        btVector3 local = r.transpose() * v;
        btVector3 inv = b->getInvInertiaDiagLocal();
        // An inverse inertia of 0 means the axis cannot turn, so it gets no torque instead of a
        // division by zero. With 0.5, an acceleration of 3 rad/s^2 needs a torque of 6 N m.
        btVector3 scaled(inv.x() ? local.x() / inv.x() : 0, inv.y() ? local.y() / inv.y() : 0,
                         inv.z() ? local.z() / inv.z() : 0);
        return r * scaled;
    };
    switch (mode) {
    case ForceMode::Force:
        b->applyTorque(t);
        break;
    case ForceMode::Acceleration:
        b->applyTorque(inertiaTimes(t));
        break;
    case ForceMode::Impulse:
        b->applyTorqueImpulse(t);
        break;
    case ForceMode::VelocityChange:
        b->setAngularVelocity(b->getAngularVelocity() + t);
        break;
    }
    b->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPosition, ForceMode mode) {
    btRigidBody* b = record_ ? PhysicsSystem::Current()->scene().Body(*record_) : nullptr;
    if (!b || isKinematic_) return;
    btVector3 f = ToBt(force);
    // Bullet wants the lever arm from the centre of mass, in world axes, not the world point
    // itself.
    btVector3 arm = ToBt(worldPosition) - b->getCenterOfMassPosition();
    switch (mode) {
    case ForceMode::Force:
        b->applyForce(f, arm);
        break;
    case ForceMode::Acceleration:
        b->applyForce(f / b->getInvMass(), arm);
        break;
    case ForceMode::Impulse:
        b->applyImpulse(f, arm);
        break;
    case ForceMode::VelocityChange:
        // Scaled by mass only: the centre of mass gains exactly the given velocity, while the spin
        // gained still depends on the arm and the inertia.
        b->applyImpulse(f / b->getInvMass(), arm);
        break;
    }
    b->activate(true);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    btRigidBody* b = Built(record_);
    // Linear velocity plus spin cross arm: spinning at (0, 2, 0) rad/s, a point 1 m along +X of
    // the centre adds (0, 0, -2) m/s.
    if (!b) return velocity_ + Vector3::Cross(angularVelocity_, worldPoint - worldCenterOfMass());
    return ToTh(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
}

void Rigidbody::MovePosition(Vector3 worldPosition) {
    if (!record_) {
        transform().SetPosition(worldPosition);
        return;
    }
    // The first move of a pending pair fills the other half from the current pose; a later
    // MoveRotation then leaves this position alone, so both calls combine in either order.
    if (!record_->moveTarget) record_->moveRotation = transform().rotation();
    record_->movePosition = worldPosition;
    record_->moveTarget = true;
}

void Rigidbody::MoveRotation(Quaternion worldRotation) {
    if (!record_) {
        transform().SetRotation(worldRotation);
        return;
    }
    if (!record_->moveTarget) record_->movePosition = transform().position();
    record_->moveRotation = worldRotation;
    record_->moveTarget = true;
}

void Rigidbody::Sleep() {
    btRigidBody* b = record_ ? PhysicsSystem::Current()->scene().Body(*record_) : nullptr;
    // With canSleep off the body is in DISABLE_DEACTIVATION, a state setActivationState will not
    // leave, so zeroing the velocities would stop it without putting it to sleep.
    if (!b || !canSleep_) return;
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (btRigidBody* b = Built(record_)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Built(record_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

// Fields are bound straight to the members, not through the setters, so centerOfMass does not
// switch automaticCenterOfMass off here. Velocities are not part of the data.
void Rigidbody::Reflect(Fields& f) {
    f("mass", mass_);
    f("isKinematic", isKinematic_);
    f("useGravity", useGravity_);
    f("drag", drag_);
    f("angularDrag", angularDrag_);
    f("continuousCollision", continuousCollision_);
    f("canSleep", canSleep_);
    f("automaticCenterOfMass", automaticCenterOfMass_);
    f("centerOfMass", centerOfMass_);
}

void Rigidbody::OnEnable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->scene().Add(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->scene().Remove(*this);
}

} // namespace th
