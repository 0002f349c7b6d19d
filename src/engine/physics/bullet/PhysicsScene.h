#pragma once
// The Bullet side of PhysicsSystem: one dynamics world and the records of every enabled physics
// component. Internal to src/engine/physics; components reach it through
// PhysicsSystem::Current()->scene().
//
// Components register from OnEnable and leave from OnDisable; bodies are built lazily by Sync
// (at the start of each step, and before queries), so an object's colliders are all present
// when its compound is made. Records live in vectors in registration order and are always
// visited in that order, which keeps the simulation deterministic.

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/physics/bullet/ContactTracker.h"
#include "engine/physics/bullet/Records.h"

#include <memory>
#include <vector>

namespace th {
class GameObject;
class RaycastVehicle;
class Transform;
} // namespace th

namespace th::bullet {

struct World;

class PhysicsScene {
public:
    PhysicsScene();
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Changed(Collider& collider);
    void Add(Rigidbody& rigidbody);
    void Remove(Rigidbody& rigidbody);
    // A setting changed; `rebuild` for mass, centre of mass or kinematic state.
    void Changed(Rigidbody& rigidbody, bool rebuild);
    void Add(ConfigurableJoint& joint);
    void Remove(ConfigurableJoint& joint);
    void Changed(ConfigurableJoint& joint);
    // Registers the enabled components under `root` (a system created after the scene).
    void AddExisting(GameObject& root);
    // The system is going away: components forget their records.
    void ReleaseAll();

    // Builds what is pending and applies moves from code (start of each step).
    void Sync();
    // Builds what is pending and applies moves from code to this one body only (a vehicle
    // about to cast its wheel rays).
    void Sync(BodyRecord& record);
    // Builds what is pending only (queries, forces on a body not built yet).
    void SyncPending();
    void Step(float dt);
    // A fresh Bullet world (scene switch); what is still registered is rebuilt in it.
    void NewWorld();

    Vector3 gravity() const { return gravity_; }
    void SetGravity(Vector3 gravity);
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask,
                 QueryTriggers triggers);

    // For Rigidbody: the Bullet body, built if it is pending; null without one.
    btRigidBody* Body(BodyRecord& record);
    void SetKinematic(BodyRecord& record);
    void Wake(BodyRecord& record);

private:
    // Drives its body itself: finds the body's record and casts its wheel rays in the world.
    friend class th::RaycastVehicle;

    // Structure (PhysicsScene.cpp)
    void Resolve(ColliderEntry& entry);
    BodyRecord* FindOwner(const Collider& collider) const;
    void MarkDirty(BodyRecord& record);
    void MarkSubtree(GameObject& root);
    void Detach(ColliderEntry& entry);
    void ResolvePending();
    void RebuildDirty();

    // Building (BodyBuilder.cpp)
    void RebuildBody(BodyRecord& record);
    void DestroyBody(BodyRecord& record);
    void AddBodyToWorld(BodyRecord& record);
    void ApplySettings(BodyRecord& record);
    void BuildSolo(ColliderEntry& entry, BodyRecord* rider, const btTransform& riderFrameInObject);
    void DestroySolo(ColliderEntry& entry);
    void BuildJoints();
    void DestroyJoint(JointRecord& joint);
    void DestroyJointsOf(const BodyRecord& record);

    // Poses (PoseSync.cpp)
    void SyncPoses();
    void SyncPose(BodyRecord& record);
    void ApplyMove(BodyRecord& record);
    void Teleport(BodyRecord& record, const btTransform& bodyPose);
    void WriteBack();
    // Riding triggers follow their body; their bounds now, or (`updateBounds` false, before a
    // step) by the step itself: they are always awake.
    void MoveRiders(BodyRecord& record, bool updateBounds);
    void RecordStamps(BodyRecord& record);
    btTransform ObjectPose(const GameObject& object) const;

    // Queries (Queries.cpp)
    void SweepTriggers();
    void WakeTouching(const btCollisionObject* object);

    static void PostTick(btDynamicsWorld* world, btScalar dt);

    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyRecord>> bodies_;
    std::vector<std::unique_ptr<JointRecord>> joints_;
    std::vector<ColliderEntry*> pending_;  // owner to decide
    std::vector<BodyRecord*> dirtyBodies_; // to rebuild
    std::vector<BodyRecord*> writeOrder_;  // bodies, parents before children
    ContactTracker contacts_;
    uint32_t nextSerial_ = 1;
    int triggerCount_ = 0; // trigger objects in the world
    Vector3 gravity_{0, -9.81f, 0};
    bool jointsDirty_ = false;
    bool aabbsStale_ = false;
    bool orderDirty_ = false;
    bool stepping_ = false;
};

} // namespace th::bullet
