#pragma once
// The loading screen into a mission: loads the gameplay scene named by "GameMode", "Day" or
// "Night"; anything else stored there loads "Day" with a warning.

#include "game/flow/LoadingScreen.h"

namespace th {

class Loading : public LoadingScreen {
protected:
    std::string NextScene() const override;
};

} // namespace th
