#pragma once
// On the player's bike: entering the finish trigger completes the mission.

#include "engine/core/Behaviour.h"

namespace th {

class QuadBike : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
    // Bike collisions never end a mission; their strength is logged for tuning.
    void OnCollisionEnter(const Collision& collision) override;
};

} // namespace th
