#pragma once
// The loading screen from a mission back to the menu.

#include "game/flow/LoadingScreen.h"

namespace th {

class Loading_Home : public LoadingScreen {
protected:
    std::string NextScene() const override { return "Splash"; }
};

} // namespace th
