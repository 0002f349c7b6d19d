#include "game/flow/Loading.h"

#include "game/state/Progress.h"

namespace th {

// The stored mode names the scene to load; the store gives only the two gameplay scenes.
std::string Loading::NextScene() const {
    return Progress::Mode();
}

} // namespace th
