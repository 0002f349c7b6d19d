#include "game/gameplay/AITrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace th {
namespace {

// A collider counts with the tag of its own object or of any object above it: the trailer and
// the cargo on it hang under the bike's object without a tag of their own, and a car must stop
// for them as for the bike.
bool TaggedToBrakeFor(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (go.CompareTag("Vehicle") || go.CompareTag("Human") || go.CompareTag("Player")) return true;
    }
    return false;
}

} // namespace

// Only bodies brake traffic. A trigger volume under a tagged object is nobody in the way: the
// look-ahead of the car behind (two queued cars would hold each other for ever), a pedestrian's
// look-ahead, the seated rider's limbs.
void AITrigger::OnTriggerStay(Collider& other) {
    if (isDebug) Log::Info(other.gameObject().tag());
    if (!other.isTrigger() && TaggedToBrakeFor(other.gameObject())) aiBrake = true;
}

// Any tagged collider leaving clears the request, trigger or not: one that became a trigger
// while inside (a rider put back on the bike) must not leave the car braking for ever. A body
// still inside sets it again at the next step.
void AITrigger::OnTriggerExit(Collider& other) {
    if (TaggedToBrakeFor(other.gameObject())) aiBrake = false;
}

void AITrigger::Reflect(Fields& f) {
    f("isDebug", isDebug);
}

} // namespace th
