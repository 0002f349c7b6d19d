#pragma once
// A whole game runtime (engine, widgets, animation, recording audio, physics) over a
// temporary content folder, with every component type registered and an in-memory save store.

#include "engine/Runtime.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/io/Prefs.h"
#include "engine/render/QualityChoice.h"
#include "game/GameComponents.h"
#include "game/state/PrefKeys.h"
#include "packages/PackageComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace th::test {

class GameTest : public ::testing::Test {
public:
    GameTest() {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');
        content = std::filesystem::temp_directory_path() / ("trailhaul-game-" + std::to_string(::getpid()) + "-" + name);
        std::filesystem::remove_all(content);
        std::filesystem::create_directories(content / "scenes");
        Prefs::Use(Prefs::InMemory());
        QualityChoice::Set(RenderQuality::Auto);
        EngineOptions options;
        options.contentDir = content.string();
        options.deterministicLoads = true;
        runtime = std::make_unique<Runtime>(options);
        RegisterPackageComponents(engine().registry());
        RegisterGameComponents(engine().registry());
    }
    ~GameTest() override {
        runtime.reset();
        Prefs::Use(nullptr);
        QualityChoice::Set(RenderQuality::Auto); // the settings panel's, for the renderer
        std::filesystem::remove_all(content);
    }

    Engine& engine() { return runtime->engine; }
    NullAudioBackend& audio() { return static_cast<NullAudioBackend&>(*runtime->audioBackend); }
    void WriteScene(const std::string& name, const std::string& json) {
        std::ofstream(content / "scenes" / (name + ".json")) << json;
    }
    // GameManager places the stored mission's level as it wakes; tests of rules that need none
    // of its content give it an empty one.
    void EmptyLevel() {
        int mission = std::clamp(Prefs::GetInt(keys::Mission), 1, keys::kMissionCount);
        std::filesystem::create_directories(content / "resources/LevelMode");
        std::ofstream(content / "resources/LevelMode" / ("Level_" + std::to_string(mission) + ".json"))
            << R"({"name": "Level"})";
    }
    void Step(int frames = 1, double dt = 1.0 / 60.0) {
        for (int i = 0; i < frames; ++i) engine().Step(dt);
    }
    void Seconds(double seconds, double dt = 0.05) { Step(int(seconds / dt + 0.5), dt); }
    template <class T> T* Find(const std::string& path) {
        GameObject* go = engine().activeScene().Find(path);
        if (!go) go = engine().persistentScene().Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    // The content the game ships: CTest passes its folder; run by hand, the source tree's.
    static std::string ShippedContent() {
        const char* dir = std::getenv("TRAILHAUL_CONTENT");
        return dir && *dir ? dir : TRAILHAUL_SOURCE_CONTENT;
    }

    std::filesystem::path content;
    std::unique_ptr<Runtime> runtime;
};

} // namespace th::test
