#pragma once
// Shared by the scene and prefab file targets: the input is written as one content file next
// to the shipped resources (which it may name as prefabs, itself included), read, and built
// with every component type the game registers. Building either gives objects or throws
// LoadError; nothing is woken, so only the loading code runs.

#include "FuzzScratch.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"
#include "game/GameComponents.h"
#include "packages/PackageComponents.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace th::fuzz {

enum class ContentFile { Scene, Prefab };

inline const std::filesystem::path& ContentFolder() {
    static Scratch scratch("content");
    static const std::filesystem::path folder = [] {
        namespace fs = std::filesystem;
        fs::path root = scratch.Fresh();
        fs::create_directories(root / "scenes");
        fs::create_directories(root / "resources");
        for (const fs::directory_entry& entry :
             fs::directory_iterator(fs::path(TRAILHAUL_SOURCE_CONTENT) / "resources"))
            fs::create_directory_symlink(entry.path(), root / "resources" / entry.path().filename());
        return root;
    }();
    return folder;
}

inline int BuildContentFile(ContentFile kind, const uint8_t* data, size_t size) {
    const std::filesystem::path& folder = ContentFolder();
    bool scene = kind == ContentFile::Scene;
    Scratch::Write(folder / (scene ? "scenes" : "resources") / "Fuzz.json", data, size);
    // A new engine each time, so no resource cached from an earlier input is reused.
    EngineOptions options;
    options.contentDir = folder.string();
    Engine engine(options);
    RegisterPackageComponents(engine.registry());
    RegisterGameComponents(engine.registry());
    auto file =
        scene ? ReadSceneFile(options.contentDir, "Fuzz") : ReadResourceFile(options.contentDir, "Fuzz");
    if (!file) return 0;
    try {
        ObjectBuilder(engine.registry(), engine).Build(*file);
    } catch (const LoadError&) {
    }
    return 0;
}

} // namespace th::fuzz
