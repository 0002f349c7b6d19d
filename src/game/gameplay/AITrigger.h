#pragma once
// A traffic vehicle's look-ahead volume: it asks its vehicle to brake while the body of a
// vehicle, a pedestrian or the player is inside: anything solid of the player's rig (the bike,
// its trailer and the cargo, all under the bike's object). Trigger volumes never count.

#include "engine/core/Behaviour.h"

namespace th {

class AITrigger : public Behaviour {
public:
    bool aiBrake = false;
    bool isDebug = false;

    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void Reflect(Fields& f) override;
};

} // namespace th
