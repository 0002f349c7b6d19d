#include "game/flow/Loading_Start.h"

#include "engine/io/Prefs.h"
#include "game/state/PrefKeys.h"

namespace th {

void Loading_Start::BeforeLoading() { Prefs::SetInt(keys::HomeClick, 0); }

} // namespace th
