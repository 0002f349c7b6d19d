#pragma once
// What the physics scene keeps on the Bullet side for each component. Internal to
// src/engine/physics: it includes Bullet, which nothing outside this folder may see.

#include "engine/core/Math.h"

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace th {
class Collider;
class ConfigurableJoint;
class Rigidbody;
} // namespace th

namespace th::bullet {

struct BodyRecord;
struct ColliderEntry;

// Collision filter groups. Solid pairs need a dynamic side; trigger pairs need a body on one
// side; a static trigger never meets static geometry.
enum Group : int {
    kGroupDynamic = 1,
    kGroupStatic = 2,
    kGroupKinematic = 4,
    kGroupStaticTrigger = 8,
    kGroupBodyTrigger = 16,
    kGroupAll = 31,
};
constexpr int kMaskDynamic = kGroupAll;
constexpr int kMaskStatic = kGroupDynamic | kGroupBodyTrigger;
constexpr int kMaskKinematic = kGroupDynamic | kGroupStaticTrigger | kGroupBodyTrigger;
constexpr int kMaskStaticTrigger = kGroupDynamic | kGroupKinematic | kGroupBodyTrigger;
constexpr int kMaskBodyTrigger = kGroupAll;

// What every collision object's user pointer points at.
struct Proxy {
    enum class Kind : uint8_t { Body, Solo };
    explicit Proxy(Kind k) : kind(k) {}
    Kind kind;
};

// A collider that is its own collision object: static solids, static triggers, and triggers
// riding a body (moved with it after each step).
struct SoloObject : Proxy {
    SoloObject() : Proxy(Kind::Solo) {}
    ColliderEntry* entry = nullptr;
    BodyRecord* rider = nullptr; // the body it rides; null when static
    std::unique_ptr<btCollisionObject> object;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> inner;         // the real shape when `shape` is a wrapper
    std::vector<float> heights;                      // heightfield samples (Bullet keeps a pointer)
    btTransform local = btTransform::getIdentity();  // object frame of a rider, in its body's frame
    btTransform offset = btTransform::getIdentity(); // shape frame relative to the collider's object
    Vector3 scale{1, 1, 1};                          // lossy scale the shape was made for
    bool trigger = false;
    bool inWorld = false;
};

// One enabled collider's bookkeeping, from OnEnable to OnDisable.
struct ColliderEntry {
    Collider* collider = nullptr;
    uint32_t serial = 0;
    BodyRecord* owner = nullptr;      // body holding it; null when static
    std::unique_ptr<SoloObject> solo; // static or trigger object
    int child = -1;                   // index among the owner's solids
    bool resolved = false;            // owner decided
    uint64_t chainKey = 0;            // ancestors' identity when the owner was decided
    uint64_t poseStamp = 0;           // static: whole chain; in a body: chain up to the body's object
};

// One enabled Rigidbody, from OnEnable to OnDisable.
struct BodyRecord : Proxy {
    BodyRecord() : Proxy(Kind::Body) {}
    Rigidbody* rigidbody = nullptr;
    uint32_t serial = 0;
    std::vector<ColliderEntry*> members; // every collider it owns, by serial
    std::vector<ColliderEntry*> solids;  // compound children, in order
    std::vector<btTransform> childLocal; // each solid's frame in the body frame
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCollisionShape> root; // compound, the single solid's shape, or empty
    std::unique_ptr<btRigidBody> body;
    btTransform principal = btTransform::getIdentity(); // body (centre of mass) frame in the object frame
    btVector3 inertia{1, 1, 1};                         // dynamic diagonal inertia, kg m^2
    Vector3 bakedScale{1, 1, 1};
    float minExtent = 1;                     // smallest extent of the solids, metres
    btVector3 halfExtents{0.5f, 0.5f, 0.5f}; // of the solids' bounds in the body frame
    bool mixedMaterials = false;
    bool dirty = false;
    bool inWorld = false;
    uint32_t generation = 0; // bumped by each rebuild (joints rebuild with it)
    int depth = 0;           // ancestors in the hierarchy: write-back goes parents first

    uint32_t ownCount = 0; // the transform's change count after our last write
    uint64_t ancestorStamp = 0;
    bool moveTarget = false; // MovePosition/MoveRotation pending
    Vector3 movePosition;
    Quaternion moveRotation;
    bool moved = false; // a move target was applied to the body this step

    bool awakeBefore = false;                        // active at the start of the step
    btTransform before = btTransform::getIdentity(); // body pose at the start of the step
    btVector3 savedVelocity{0, 0, 0};                // velocity for contact reports
};

struct JointRecord {
    ConfigurableJoint* joint = nullptr;
    uint32_t serial = 0;
    std::unique_ptr<btTypedConstraint> constraint;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    uint32_t generationA = 0;
    uint32_t generationB = 0;
    bool dirty = true;
    bool framesKnown = false;
    bool framesToBody = false;                       // frameB is in a connected body's frame, not the world's
    btTransform frameA = btTransform::getIdentity(); // joint frame in A's object frame
    btTransform frameB = btTransform::getIdentity(); // in B's object frame, or world
};

inline Proxy* ProxyOf(const btCollisionObject* object) {
    return object ? static_cast<Proxy*>(object->getUserPointer()) : nullptr;
}

} // namespace th::bullet
