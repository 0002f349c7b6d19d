#pragma once
// Optional helper on a loose cargo item (an object with its own Rigidbody and collider) placed
// under a Trailer's transform:
//  - when it wakes (Instantiate, scene load) it takes the trailer's motion at its point, so
//    cargo spawned on a moving trailer stays put;
//  - once its centre leaves the bed it turns its body's continuous collision on, so a fast fall
//    cannot pass through the terrain (riding on the bed it does not pay for that sweep).
// Without it, call Trailer::Carry after placing the cargo.

#include "engine/core/Behaviour.h"

namespace th::vehicle {

class Trailer;

class Cargo : public Behaviour {
public:
    // The trailer above it in the hierarchy, or null.
    Trailer* trailer() const;
    // Its centre is on the bed now.
    bool onBed() const;
    // It has been off the bed since it woke (stays true).
    bool hasLeftBed() const { return leftBed_; }

    void Awake() override;
    void FixedUpdate() override;

private:
    bool leftBed_ = false;
};

} // namespace th::vehicle
