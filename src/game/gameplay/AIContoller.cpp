/*
 * Exposes the traffic limits, templates and counts as reflected fields; player is not among them,
 * and Awake sets manager.
 */
#include "game/gameplay/AIContoller.h"

#include "engine/core/Fields.h"

namespace th {

Ref<AIContoller> AIContoller::manager;

void AIContoller::Reflect(Fields& f) {
    f("maxVehicles", maxVehicles);
    f("maxHumans", maxHumans);
    f("vehiclesTemplates", vehiclesTemplates);
    f("humansTemplates", humansTemplates);
    f("currentVehicles", currentVehicles);
    f("currentHumans", currentHumans);
}

} // namespace th
