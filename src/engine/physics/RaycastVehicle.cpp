// Bullet's raycast vehicle, stepped by its owner instead of as a world action, with its own wheel
// rays.

#include "engine/physics/RaycastVehicle.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/PhysicsScene.h"
#include "engine/physics/bullet/World.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <cassert>
#include <vector>

namespace th {

using bullet::ToBt;
using bullet::ToTh;

namespace {

// The & 31 keeps the shift within 32 bits even if layer() holds a value that was never clamped.
// Layer 3 with mask 8 gives (8 >> 3) & 1 = 1, so it is included.
bool InMask(const Collider& c, uint32_t mask) {
    return (mask >> (unsigned(c.layer()) & 31u)) & 1u;
}

// The nearest solid a wheel ray meets. Bullet's default caster stops at the nearest object of
// any kind, reads a trigger as "no ground" and only accepts rigid bodies (our static colliders
// are plain collision objects), so it would miss the terrain.
struct WheelRay final : btCollisionWorld::ClosestRayResultCallback {
    // skip is held by reference, so the list must outlive the ray; castRay passes the Impl member.
    WheelRay(const btVector3& from, const btVector3& to, const std::vector<const btCollisionObject*>& skip,
             uint32_t layers)
        : ClosestRayResultCallback(from, to), skip_(skip), layers_(layers) {
        m_collisionFilterGroup = bullet::kGroupDynamic;
        m_collisionFilterMask = bullet::kGroupDynamic | bullet::kGroupStatic | bullet::kGroupKinematic;
    }

    // Rejects whole objects before the shape test. A body passes if it has at least one solid
    // collider; its layers wait for addSingleResult, because the colliders of one body may be on
    // different layers. A solo object has a single collider, so its layer is settled here.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (!object->hasContactResponse()) return false;
        if (std::find(skip_.begin(), skip_.end(), object) != skip_.end()) return false;
        const bullet::Proxy* p = bullet::ProxyOf(object);
        if (!p) return false;
        if (p->kind == bullet::Proxy::Kind::Body)
            return !static_cast<const bullet::BodyRecord*>(p)->solids.empty();
        auto* solo = static_cast<const bullet::SoloObject*>(p);
        return !solo->trigger && InMask(*solo->entry->collider, layers_);
    }

    // Maps the hit back to a collider. Returning the current m_closestHitFraction without calling
    // the base drops the hit, so the ray can still find something on an accepted layer behind or
    // beside it.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const bullet::Proxy* p = bullet::ProxyOf(r.m_collisionObject);
        Collider* c;
        if (p->kind == bullet::Proxy::Kind::Body) {
            auto* body = static_cast<const bullet::BodyRecord*>(p);
            size_t child = 0;
            // For a compound shape Bullet reports the child's index in m_triangleIndex, which is
            // used as an index into solids, so the two must keep the same order. With one solid
            // the index stays 0.
            if (body->solids.size() > 1 && r.m_localShapeInfo)
                child = size_t(r.m_localShapeInfo->m_triangleIndex);
            if (child >= body->solids.size()) return m_closestHitFraction;
            c = body->solids[child]->collider;
            if (!InMask(*c, layers_)) return m_closestHitFraction;
        } else {
            c = static_cast<const bullet::SoloObject*>(p)->entry->collider;
        }
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }

    Collider* collider = nullptr;

private:
    const std::vector<const btCollisionObject*>& skip_;
    uint32_t layers_;
};

} // namespace

// Acts as the vehicle's ray caster itself, so the vehicle holds a raw pointer to it. Living behind
// a unique_ptr keeps that address stable. settings, states, drive and brake are parallel arrays
// indexed by wheel and must grow together.
struct RaycastVehicle::Impl final : btVehicleRaycaster {
    Ref<Rigidbody> body;
    std::vector<WheelSettings> settings;
    std::vector<WheelState> states;
    std::vector<float> drive;
    std::vector<float> brake;
    std::vector<Ref<Rigidbody>> ignored;
    uint32_t layerMask = Physics::kAllLayers;

    // world, skip and castIndex are working data that Step refills before each updateVehicle.
    btCollisionWorld* world = nullptr;
    std::vector<const btCollisionObject*> skip;
    size_t castIndex = 0;

    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> vehicle;
    // Identifies the body the vehicle was built on. It is only compared, since that body may be
    // gone by the next Step.
    btRigidBody* chassis = nullptr;
    uint32_t generation = 0;

    // Called by btRaycastVehicle once per wheel, in wheel order, inside updateVehicle.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        // Bullet does not say which wheel a ray belongs to, so calls are counted. This works only
        // because Step resets castIndex to 0 before each update.
        size_t index = castIndex++;
        WheelRay ray(from, to, skip, layerMask);
        world->rayTest(from, to, ray);
        // Cleared before the hit test so that a miss does not leave the previous step's ground
        // behind.
        if (index < states.size()) states[index].ground = nullptr;
        if (!ray.hasHit() || !ray.collider) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        // A fraction of the ray, not metres. Bullet casts over rest length plus radius: with 0.3
        // and 0.35 a fraction of 0.8 is 0.52 m, which leaves a suspension length of 0.17 m.
        result.m_distFraction = ray.m_closestHitFraction;
        if (index < states.size()) states[index].ground = ray.collider;
        // The vehicle takes a non-null result as ground contact; null above means the wheel is in
        // the air.
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

    // Linear search by address; null if the scene has no record for the body. Step looks it up
    // afresh each time instead of keeping the pointer.
    static bullet::BodyRecord* RecordOf(bullet::PhysicsScene& scene, const Rigidbody& rb) {
        for (auto& record : scene.bodies_)
            if (record->rigidbody == &rb) return record.get();
        return nullptr;
    }

    // Clears contact data only. Suspension length, roll and steering stay, so the wheel pose
    // functions keep returning the last pose.
    void Ungrounded() {
        for (WheelState& s : states) {
            s.grounded = false;
            s.ground = nullptr;
            s.suspensionForce = 0;
        }
    }

    // A fresh Bullet vehicle on the current body; the wheels' roll carries over.
    void Rebuild(bullet::BodyRecord& record) {
        // The wheel positions and directions given here are placeholders; Apply overwrites them,
        // and the tuning values, before the vehicle is updated.
        vehicle = std::make_unique<btRaycastVehicle>(tuning, record.body.get(), this);
        vehicle->setCoordinateSystem(0, 1, 2);
        for (size_t i = 0; i < settings.size(); ++i)
            vehicle->addWheel(btVector3(0, 0, 0), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                              settings[i].suspensionRestLength, settings[i].radius, tuning, false);
        chassis = record.body.get();
        generation = record.generation;
    }

    // Wheels are given in the object's frame; Bullet wants them in the body's (centre of mass,
    // principal axes) frame.
    void Apply(const bullet::BodyRecord& record, float dt) {
        // principal maps the body's frame to the object's, so its inverse is needed. With
        // principal shifted by (0, 0.5, 0), no rotation and a baked scale of 2, a hard point (1,
        // 0.2, 0) becomes (2, 0.4, 0) and then (2, -0.1, 0). Directions take only the rotation.
        btTransform toBody = record.principal.inverse();
        btMatrix3x3 turn = toBody.getBasis();
        for (size_t i = 0; i < settings.size(); ++i) {
            const WheelSettings& s = settings[i];
            btWheelInfo& w = vehicle->getWheelInfo(int(i));
            w.m_chassisConnectionPointCS = toBody * ToBt(Vector3::Scale(s.hardPoint, record.bakedScale));
            w.m_wheelDirectionCS = turn * btVector3(0, -1, 0);
            w.m_wheelAxleCS = turn * btVector3(-1, 0, 0);
            // Lengths go in unscaled, in metres, unlike the hard point; WheelLocalPosition divides
            // by the object's scale to match.
            w.m_suspensionRestLength1 = s.suspensionRestLength;
            // Bullet takes the travel in centimetres: 0.3 m becomes 30.
            w.m_maxSuspensionTravelCm = s.maxSuspensionTravel * 100;
            w.m_wheelsRadius = s.radius;
            w.m_suspensionStiffness = s.suspensionStiffness;
            w.m_wheelsDampingCompression = s.dampingCompression;
            w.m_wheelsDampingRelaxation = s.dampingRelaxation;
            w.m_maxSuspensionForce = s.maxSuspensionForce;
            w.m_frictionSlip = s.frictionSlip;
            w.m_rollInfluence = s.rollInfluence;
            w.m_steering = states[i].steering * kDegToRad;
            w.m_engineForce = drive[i];
            // Bullet's brake is the largest impulse per step that stops the wheel's roll.
            w.m_brake = std::max(0.0f, brake[i]) * dt;
        }
    }

    // Copies the results of updateVehicle into the public states. Steering is an input and is left
    // alone. The contact point and normal are copied even for a wheel in the air, so check
    // grounded before using them.
    void Read() {
        for (size_t i = 0; i < states.size(); ++i) {
            const btWheelInfo& w = vehicle->getWheelInfo(int(i));
            WheelState& s = states[i];
            s.grounded = w.m_raycastInfo.m_isInContact;
            s.contactPoint = ToTh(w.m_raycastInfo.m_contactPointWS);
            s.contactNormal = ToTh(w.m_raycastInfo.m_contactNormalWS);
            if (!s.grounded) s.ground = nullptr;
            s.suspensionLength = w.m_raycastInfo.m_suspensionLength;
            // Bullet caps the force only when applying it, so the same cap is repeated here to
            // report what the body received.
            s.suspensionForce = s.grounded ? std::min(w.m_wheelsSuspensionForce, w.m_maxSuspensionForce) : 0;
            s.rotation = w.m_rotation * kRadToDeg;
            s.grip = s.grounded ? w.m_skidInfo : 1;
        }
    }
};

RaycastVehicle::RaycastVehicle(Rigidbody& body) : impl_(std::make_unique<Impl>()) {
    impl_->body = &body;
}

RaycastVehicle::~RaycastVehicle() = default;

// Returns the index that the other wheel calls take. Existing wheels keep their roll, because Step
// reads it from states when it builds the new vehicle.
int RaycastVehicle::AddWheel(const WheelSettings& settings) {
    impl_->settings.push_back(settings);
    WheelState state;
    // Gives the wheel a sensible position before the first Step.
    state.suspensionLength = settings.suspensionRestLength;
    impl_->states.push_back(state);
    impl_->drive.push_back(0);
    impl_->brake.push_back(0);
    // The Bullet vehicle's wheel list is made with it.
    impl_->vehicle.reset();
    return int(impl_->settings.size()) - 1;
}

// No rebuild is needed, as Apply copies the settings on each active step. A bad index, including a
// negative one, makes at() throw.
void RaycastVehicle::SetWheelSettings(int wheel, const WheelSettings& settings) {
    impl_->settings.at(size_t(wheel)) = settings;
}

const WheelSettings& RaycastVehicle::wheelSettings(int wheel) const {
    return impl_->settings.at(size_t(wheel));
}

int RaycastVehicle::wheelCount() const {
    return int(impl_->settings.size());
}

void RaycastVehicle::SetSteering(int wheel, float degrees) {
    impl_->states.at(size_t(wheel)).steering = degrees;
}

void RaycastVehicle::SetDriveForce(int wheel, float newtons) {
    impl_->drive.at(size_t(wheel)) = newtons;
}

// Negative values count as 0. Apply turns the force into an impulse per step: 500 N at 0.02 s
// allows 10 N s.
void RaycastVehicle::SetBrake(int wheel, float newtons) {
    impl_->brake.at(size_t(wheel)) = newtons;
}

// The other body need not be built yet; Step resolves the reference each time and passes over
// those without a Bullet body.
void RaycastVehicle::Ignore(Rigidbody& other) {
    impl_->ignored.push_back(&other);
}

// Must run once per fixed step, before the world steps, for its impulses to act in that step. The
// order inside matters: sync the body, rebuild the vehicle if needed, collect skipped bodies,
// apply inputs, update, read back.
void RaycastVehicle::Step(float dt) {
    Impl& m = *impl_;
    m.layerMask = layerMask;
    PhysicsSystem* physics = PhysicsSystem::Current();
    if (!physics || !m.body || !m.body->isActiveAndEnabled() || m.settings.empty()) {
        m.Ungrounded();
        return;
    }
    bullet::PhysicsScene& scene = physics->scene();
    bullet::BodyRecord* record = Impl::RecordOf(scene, *m.body);
    // The rest of the world is brought up to date by the step itself.
    if (record) scene.Sync(*record);
    // Tested after Sync, which brings the record's body up to date. A kinematic body does not
    // respond to forces, so its wheels report no contact.
    if (!record || !record->body || m.body->isKinematic()) {
        m.Ungrounded();
        return;
    }
    // A sleeping body keeps the wheel states of its last active step, and drive forces have no
    // effect until it is active again.
    if (!record->body->isActive()) return;
    // The address alone is not enough: a new body may be allocated where the old one was, so the
    // generation is compared too.
    if (!m.vehicle || record->body.get() != m.chassis || record->generation != m.generation) {
        std::vector<float> rolled;
        for (const WheelState& s : m.states)
            rolled.push_back(s.rotation * kDegToRad);
        m.Rebuild(*record);
        for (size_t i = 0; i < rolled.size(); ++i)
            m.vehicle->getWheelInfo(int(i)).m_rotation = rolled[i];
    }

    // Refilled each step because bodies can be rebuilt, which would leave old pointers in the
    // list. The chassis is included so that a wheel does not stand on its own body.
    m.world = &scene.world_->dynamics;
    m.skip.clear();
    m.skip.push_back(record->body.get());
    for (const Ref<Rigidbody>& other : m.ignored)
        if (other)
            if (bullet::BodyRecord* r = Impl::RecordOf(scene, *other); r && r->body)
                m.skip.push_back(r->body.get());

    m.Apply(*record, dt);
    m.castIndex = 0;
    m.vehicle->updateVehicle(dt);
    m.Read();
}

const WheelState& RaycastVehicle::wheel(int index) const {
    return impl_->states.at(size_t(index));
}

int RaycastVehicle::groundedWheels() const {
    return int(std::count_if(impl_->states.begin(), impl_->states.end(),
                             [](const WheelState& s) { return s.grounded; }));
}

// Result is in the object's local frame, so the suspension length in metres is divided by the
// vertical scale: 0.3 m at scale 2 is 0.15 local units below the hard point.
Vector3 RaycastVehicle::WheelLocalPosition(int index) const {
    const WheelSettings& s = impl_->settings.at(size_t(index));
    float scaleY = 1;
    if (impl_->body) scaleY = impl_->body->transform().lossyScale().y;
    // Written as a negated test so that NaN, as well as zero or a negative scale, falls back to 1.
    if (!(scaleY > 0)) scaleY = 1;
    return s.hardPoint - Vector3::Up() * (impl_->states[size_t(index)].suspensionLength / scaleY);
}

// The roll about the axle is applied first and the steering second, so the axle turns with the
// steered wheel.
Quaternion RaycastVehicle::WheelLocalRotation(int index) const {
    const WheelState& s = impl_->states.at(size_t(index));
    return Quaternion::AngleAxis(s.steering, Vector3::Up()) *
           Quaternion::AngleAxis(s.rotation, Vector3::Right());
}

} // namespace th
