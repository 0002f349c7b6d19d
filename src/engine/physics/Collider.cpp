/*
 * Holds the settings shared by colliders and ties them to the running physics. OnEnable and
 * OnDisable add and remove the collider, while the setters store a value and pass it on through
 * Changed(). With no PhysicsSystem running, enabling registers nothing.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/PhysicsScene.h"

#include <algorithm>

namespace th {

void Collider::SetIsTrigger(bool trigger) {
    isTrigger_ = trigger;
    Changed();
}

void Collider::SetFriction(float friction) {
    friction_ = friction;
    Changed();
}

void Collider::SetBounciness(float bounciness) {
    bounciness_ = bounciness;
    Changed();
}

void Collider::SetCenter(Vector3 center) {
    center_ = center;
    Changed();
}

// Does not call Changed(): layers affect queries, not contacts, and wheel rays read layer() at
// cast time.
void Collider::SetLayer(int layer) {
    layer_ = std::clamp(layer, 0, 31);
}

// Walks up from the collider's own object on each call. A disabled Rigidbody is passed over, so an
// enabled one on a parent can still be found.
Rigidbody* Collider::attachedRigidbody() const {
    if (shape() == ColliderShape::Terrain) return nullptr;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

void Collider::Reflect(Fields& f) {
    f("isTrigger", isTrigger_);
    f("friction", friction_);
    f("bounciness", bounciness_);
    f("center", center_);
    f("layer", layer_);
}

void Collider::OnEnable() {
    // Reflect can write layer_ without the clamp in SetLayer, so it is checked before registering:
    // 40 becomes 31, -2 becomes 0.
    if (layer_ < 0 || layer_ > 31) {
        Log::Warning("Collider on " + gameObject().name() + ": layer " + std::to_string(layer_) +
                     " is outside 0..31; using " + std::to_string(std::clamp(layer_, 0, 31)));
        layer_ = std::clamp(layer_, 0, 31);
    }
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->scene().Add(*this);
}

void Collider::OnDisable() {
    if (PhysicsSystem* physics = PhysicsSystem::Current()) physics->scene().Remove(*this);
}

// A null entry_ means there is nothing built to update. Current() is not tested, so entry_ must be
// null whenever no system runs.
void Collider::Changed() {
    if (entry_) PhysicsSystem::Current()->scene().Changed(*this);
}

} // namespace th
