/*
 * Connects the joint component to the running physics: OnEnable and OnDisable add and remove it,
 * and Changed() asks for an update. The settings are public fields, so writing one does nothing by
 * itself; call Changed() after a group of edits.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/core/Fields.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/PhysicsScene.h"

namespace th {

// Does nothing while record_ is null. Otherwise a PhysicsSystem must be running, as Current() is
// used without a test.
void ConfigurableJoint::Changed() {
    if (record_) PhysicsSystem::Current()->scene().Changed(*this);
}

void ConfigurableJoint::Reflect(Fields& f) {
    f("connectedBody", connectedBody);
    f("anchor", anchor);
    f("connectedAnchor", connectedAnchor);
    f("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor);
    f("linearLimitLow", linearLimitLow);
    f("linearLimitHigh", linearLimitHigh);
    f("angularLimitLow", angularLimitLow);
    f("angularLimitHigh", angularLimitHigh);
    f("rotationOrder", rotationOrder);
    f("enableCollision", enableCollision);
}

void ConfigurableJoint::OnEnable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->scene().Add(*this);
}

void ConfigurableJoint::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->scene().Remove(*this);
}

} // namespace th
