/*
 * Makes one engine current for its whole lifetime, and holds its small state changes: systems,
 * time scale, exit code and delayed calls.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

namespace th {
namespace {

Engine* currentEngine = nullptr;

} // namespace

Engine::Engine(EngineOptions options)
    : options_(std::move(options)), active_(std::make_unique<Scene>("")),
      persistent_(std::make_unique<Scene>("DontDestroyOnLoad")) {
    assert(!currentEngine && "only one Engine may run at a time");
    currentEngine = this;
    RegisterEngineComponents(registry_);
}

Engine::~Engine() {
    // Comes first so that OnDisable and OnDestroy can still reach the engine through Current.
    UnloadAll();
    // While the engine is still current: a routine's locals may reach it as they go.
    scheduler_.Clear();
    currentEngine = nullptr;
}

Engine& Engine::Current() {
    assert(currentEngine && "No engine is running. Did you create an Engine?");
    return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }

void Engine::AddSystem(EngineSystem* system) { systems_.push_back(system); }
void Engine::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

void Engine::SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

void Engine::Quit(int exitCode) {
    // A success code can still be replaced: Quit(0), Quit(3), Quit(5) ends with 3.
    if (quitRequested_ && exitCode_ != 0) return; // the first failure is the one to report
    quitRequested_ = true;
    exitCode_ = exitCode;
}

void Engine::AddInvoke(Behaviour* owner, std::string key, std::function<void()> call, float seconds) {
    // The due time is absolute game time, with a negative delay counted as 0: at 10 seconds, a
    // delay of 2 is due at 12.
    scheduler_.AddInvoke(owner, std::move(key), std::move(call), gameTime_ + std::max(0.0f, seconds), frame_);
}

} // namespace th
