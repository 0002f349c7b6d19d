#include "game/gameplay/AITrigger.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"

namespace th {
namespace {

bool MakesTrafficBrake(const GameObject& o) {
    return o.CompareTag("Vehicle") || o.CompareTag("Human") || o.CompareTag("Player");
}

} // namespace

void AITrigger::OnTriggerStay(Collider& other) {
    if (isDebug) Log::Info(other.gameObject().tag());
    if (MakesTrafficBrake(other.gameObject())) aiBrake = true;
}

void AITrigger::OnTriggerExit(Collider& other) {
    if (MakesTrafficBrake(other.gameObject())) aiBrake = false;
}

void AITrigger::Reflect(Fields& f) { f("isDebug", isDebug); }

} // namespace th
