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
bool MakesTrafficBrake(const GameObject& o) {
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (go.CompareTag("Vehicle") || go.CompareTag("Human") || go.CompareTag("Player")) return true;
    }
    return false;
}

} // namespace

void AITrigger::OnTriggerStay(Collider& other) {
    if (isDebug) Log::Info(other.gameObject().tag());
    if (MakesTrafficBrake(other.gameObject())) aiBrake = true;
}

void AITrigger::OnTriggerExit(Collider& other) {
    if (MakesTrafficBrake(other.gameObject())) aiBrake = false;
}

void AITrigger::Reflect(Fields& f) {
    f("isDebug", isDebug);
}

} // namespace th
