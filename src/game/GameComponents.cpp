#include "game/GameComponents.h"

#include "engine/core/ComponentRegistry.h"

namespace th {

void RegisterGameComponents(ComponentRegistry&) {}

} // namespace th
