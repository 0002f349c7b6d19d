#include "engine/core/ComponentRegistry.h"

namespace th {

void RegisterEngineComponents(ComponentRegistry&) {}

} // namespace th
