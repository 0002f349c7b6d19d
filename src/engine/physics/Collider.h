#pragma once
// Base of the collider components: the shape of an object for contacts, triggers and queries.
//
// Which body a collider belongs to: the nearest enabled Rigidbody on its object or an ancestor.
// Several colliders under one body form one compound body. A collider with no body above it is
// static (it may still be moved from code; that is slower). TerrainCollider is always static.
//
// The shape's frame is the object's, shifted by `center` (local, scaled with the object); sizes
// scale with the object's lossy scale. Changing a field from code rebuilds the body at the next
// step; so does moving a collider's object relative to its body.
//
// Material: Bullet multiplies the two sides' values, so friction 0.6 against 0.6 acts as 0.36.
// Triggers report OnTriggerEnter/Stay/Exit instead of colliding; a report needs a Rigidbody on
// at least one side. Overlap is exact (shape against shape), and a fast body that crosses a thin
// trigger within one step is still reported (it is swept).
//
// Enabling (OnEnable) adds the collider at the next step; disabling it or its object, or
// destroying it, takes it out at once, waking what rests on it. Pairs it was part of end without
// an exit callback; enabling it again reports a fresh enter.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

#include <string_view>

namespace th {

namespace bullet {
class PhysicsScene;
struct ColliderEntry;
} // namespace bullet

class Rigidbody;

enum class ColliderShape { Box, Sphere, Capsule, Cylinder, Terrain };

class Collider : public Behaviour {
public:
    virtual ColliderShape shape() const = 0;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Coulomb friction, 0.. (default 0.6).
    float friction() const { return friction_; }
    void SetFriction(float friction);
    // Restitution 0..1 (default 0: no bounce).
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);
    // Offset of the shape from the object's origin, local (default 0).
    Vector3 center() const { return center_; }
    void SetCenter(Vector3 center);
    // 0..31 for query masks (Physics::Raycast); default 0. Contacts ignore layers.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    // The body this collider moves with; null when it is static.
    Rigidbody* attachedRigidbody() const;
    bool CompareTag(std::string_view tag) const { return gameObject().CompareTag(tag); }

    // Fields: isTrigger, friction, bounciness, center, layer (and the shape's own).
    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

protected:
    // A shape field changed: the owning body is rebuilt at the next step.
    void Changed();

private:
    friend class bullet::PhysicsScene;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0;
    Vector3 center_{};
    int layer_ = 0;
    bullet::ColliderEntry* entry_ = nullptr;
};

} // namespace th
