#pragma once
// The loading screen into the menu as a fresh entry: forgets that a mission was just left.

#include "game/flow/LoadingScreen.h"

namespace th {

class Loading_Start : public LoadingScreen {
protected:
    void BeforeLoading() override;
    std::string NextScene() const override { return "Splash"; }
};

} // namespace th
