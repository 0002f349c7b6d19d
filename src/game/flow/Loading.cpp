#include "game/flow/Loading.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/state/PrefKeys.h"

namespace th {

// The stored text names the scene to load, so only the two gameplay scenes are taken from it.
std::string Loading::NextScene() const {
    std::string mode = Prefs::GetString(keys::GameMode);
    if (mode == "Day" || mode == "Night") return mode;
    Log::Warning(std::string("\"") + keys::GameMode + "\" holds \"" + mode +
                 "\", not Day or Night; playing Day");
    return "Day";
}

} // namespace th
