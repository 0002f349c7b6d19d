#pragma once
// A game runtime on the content the game ships, for whole-flow tests.

#include "GameFixture.h"

namespace th::test {

class ShippedGameTest : public GameTest {
public:
    ShippedGameTest() {
        runtime.reset();
        EngineOptions options;
        options.contentDir = ShippedContent();
        options.deterministicLoads = true;
        runtime = std::make_unique<Runtime>(options);
        RegisterPackageComponents(engine().registry());
        RegisterGameComponents(engine().registry());
    }
    // Frames of 1/60 s until the scene is `name` (at most `seconds` of game time).
    bool UntilScene(const std::string& name, double seconds = 10) {
        for (int i = 0; i < int(seconds * 60) && engine().activeScene().name() != name; ++i) Step();
        return engine().activeScene().name() == name;
    }
};

} // namespace th::test
