#include "game/flow/Loading.h"

#include "engine/io/Prefs.h"
#include "game/state/PrefKeys.h"

namespace th {

std::string Loading::NextScene() const { return Prefs::GetString(keys::GameMode); }

} // namespace th
