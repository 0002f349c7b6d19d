#pragma once
// On every cargo item: touching forbidden ground (tag "Finish") fails the mission.

#include "engine/core/Behaviour.h"

namespace th {

class ItemCollision : public Behaviour {
public:
    void OnCollisionEnter(const Collision& collision) override;
};

} // namespace th
