// Scenes and resources: opening a scene at once, switching at the end of a frame (plainly or
// after a background read), tearing everything down, and the cache of prefab resources.

#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"

#include <chrono>

namespace th {

void Engine::SwitchIfLoaded() {
    if (!pendingLoad_) return;
    std::shared_ptr<const PrefabData> parsed;
    if (pendingLoad_->parsed.valid()) {
        if (options_.deterministicLoads && frame_ > pendingLoad_->requestFrame) pendingLoad_->parsed.wait();
        if (pendingLoad_->parsed.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
        parsed = pendingLoad_->parsed.get();
    }
    auto load = std::move(pendingLoad_);
    if (!load->parsed.valid() && !parsed) parsed = ReadSceneFile(options_.contentDir, load->name);
    if (parsed) {
        SwitchTo(load->name, parsed);
        if (load->operation) load->operation->done = true;
    } else {
        Quit(2);
    }
}

void Engine::SwitchTo(const std::string& name, std::shared_ptr<const PrefabData> parsed) {
    std::vector<std::unique_ptr<GameObject>> built;
    try {
        built = ObjectBuilder(registry_, *this).Build(*parsed);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        Quit(2);
        return;
    }
    // Objects made while the old scene goes go with it, unless marked to survive by then.
    TearDown(active_->RootObjects(), {active_.get()});
    // Routines, calls and timed destroys of the old scene are gone; drop their records now.
    // Those of survivors go on.
    scheduler_.DropEnded();
    std::erase_if(timedDestroys_, [](auto& t) { return !t.object; });

    active_ = std::make_unique<Scene>(name);
    // The new scene's simulation starts on a fixed-step boundary: the part of a step the old
    // scene left is not carried over, so its fixed steps fall on the same frames however long
    // the frames before it took.
    fixedAccumulator_ = 0;
    Log::Info("Scene \"" + name + "\" loaded");
    for (EngineSystem* s : systems_) s->SceneSwitched();
    std::vector<GameObject*> roots;
    for (auto& r : built) {
        roots.push_back(r.get());
        r->SetSceneRecursive(active_.get());
        active_->roots_.push_back(std::move(r));
    }
    for (GameObject* r : roots) Register(r);
    for (GameObject* r : roots)
        if (r->IsAlive()) Activate(r);
    // A second single instance destroyed itself while waking: it goes before the first frame.
    ProcessDestroys();
}

bool Engine::OpenScene(const std::string& name) {
    auto parsed = ReadSceneFile(options_.contentDir, name);
    if (!parsed) return false;
    bool failedBefore = quitRequested_ && exitCode_ != 0;
    SwitchTo(name, parsed);
    return !(quitRequested_ && exitCode_ != 0 && !failedBefore) && active_->name() == name;
}

void Engine::UnloadAll() {
    TearDown(active_->RootObjects(), {active_.get()});
    // A survivor's OnDestroy may still make objects in either scene.
    TearDown(persistent_->RootObjects(), {persistent_.get(), active_.get()});
}

void Engine::LoadScene(const std::string& name) {
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->name = name;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->name = name;
    pendingLoad_->operation = std::make_shared<AsyncOperation>(name);
    pendingLoad_->requestFrame = frame_;
    pendingLoad_->parsed = std::async(std::launch::async, [dir = options_.contentDir, name] {
        return ReadSceneFile(dir, name);
    });
    return pendingLoad_->operation;
}

Prefab Engine::LoadResource(const std::string& path, bool reportMissing) {
    auto it = resourceCache_.find(path);
    if (it != resourceCache_.end()) return it->second;
    if (resourcesBuilding_.contains(path))
        throw LoadError("Cannot load resource \"" + path +
                        "\": it refers to itself, directly or through other resources");
    auto parsed = ReadResourceFile(options_.contentDir, path, reportMissing);
    if (!parsed) return {};
    // Build once without waking anything, so a prefab that does not match the code is
    // reported here, by file, object and field, rather than half-built in a scene.
    resourcesBuilding_.insert(path);
    struct Built {
        std::set<std::string>& building;
        const std::string& path;
        ~Built() { building.erase(path); }
    } built{resourcesBuilding_, path};
    try {
        ObjectBuilder(registry_, *this).Build(*parsed);
    } catch (const LoadError& e) {
        Log::Error(e.what());
        Quit(2);
        return {};
    }
    Prefab prefab(path, parsed);
    resourceCache_[path] = prefab;
    return prefab;
}

} // namespace th
