#pragma once
// Helper on a loose cargo item (an object with its own Rigidbody and collider) placed under a
// Trailer's transform:
//  - when it wakes (Instantiate, scene load) it takes the trailer's motion at its point, so
//    cargo spawned on a moving trailer stays put;
//  - while it rests on the bed and the bed's pull on it is within what friction can give, it
//    keeps to the bed (static friction). Bullet's friction acts on velocities one step at a
//    time and lets resting boxes creep a few millimetres a second in bends and under throttle,
//    enough to walk them off the open back within a minute or two;
//  - once its centre leaves the bed it turns its body's continuous collision on, so a fast fall
//    cannot pass through the terrain (riding on the bed it does not pay for that sweep).
// Without it, call Trailer::Carry after placing the cargo and expect the creep.
//
// The grip it allows is its collider's friction times the trailer's bedFloor friction (Bullet's
// rule), times stickMargin; pulled harder (a hard turn, a steep slope, launching past about
// 0.4 g) it slides. An item stacked on another is held to the bed the same way.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace th {
class Collider;
class GameObject;
class Rigidbody;
} // namespace th

namespace th::vehicle {

class Trailer;

class Cargo : public Behaviour {
public:
    // m/s: faster than this across the bed it is sliding, and friction is left to the physics.
    float stickSpeed = 0.15f;
    // 0..1: share of the friction limit up to which it keeps to the bed.
    float stickMargin = 0.9f;
    // 0..1: share of its drift from where it came to rest on the bed taken back each step.
    float settleRate = 0.2f;

    // The trailer above it in the hierarchy, or null.
    Trailer* trailer() const;
    // Its centre is on the bed now.
    bool onBed() const;
    // It has been off the bed since it woke (stays true).
    bool hasLeftBed() const { return leftBed_; }
    // Whether it kept to the bed at the last fixed step.
    bool held() const { return held_; }

    void Awake() override;
    void FixedUpdate() override;
    void Reflect(Fields& f) override;

private:
    void KeepToBed(Trailer& trailer, Rigidbody& body);

    Ref<Rigidbody> body_;
    Ref<Collider> collider_;
    // The trailer found above, and under which parent it was looked for (re-parenting the item,
    // as a game does with a fallen one, looks again).
    mutable Ref<Trailer> trailer_;
    mutable Ref<GameObject> parentSeen_;

    bool leftBed_ = false;
    bool held_ = false;
    bool anchored_ = false; // held at the last step, so anchor_ is where it rests
    Vector3 anchor_;        // where it came to rest, local to the trailer
    bool haveBedVelocity_ = false;
    Vector3 bedVelocity_; // the bed's velocity under the item at the last step
};

} // namespace th::vehicle
