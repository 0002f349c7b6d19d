/*
 * Gives the engine raw pointers to systems that Runtime itself owns, adds the renderer last if a
 * window opens, and unloads the scenes while those systems still exist.
 */
#include "engine/Runtime.h"

namespace th {

// A null backend is replaced before audio is built, because audio is given the dereferenced
// pointer.
Runtime::Runtime(EngineOptions options, std::unique_ptr<AudioBackend> backend)
    : engine(std::move(options)), audioBackend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      audio(*audioBackend) {
    engine.AddSystem(&ui);
    engine.AddSystem(&navigator);
    engine.AddSystem(&audio);
    engine.AddSystem(&physics);
    engine.AddSystem(&animation);
}

Runtime::~Runtime() {
    engine.UnloadAll();
    // The engine must drop its pointer before the renderer is destroyed.
    if (renderer) engine.RemoveSystem(renderer.get());
    renderer.reset();
    window.reset();
}

bool Runtime::OpenWindow(const WindowSettings& windowSettings, const RenderSettings& renderSettings,
                         std::string& error) {
    auto opened = Window::Open(windowSettings, error);
    if (!opened) return false;
    auto made = GlRenderer::Create(renderSettings, error);
    if (!made) return false;
    // The members change only once both exist; if the renderer fails, the local window is
    // destroyed on return.
    window = std::move(opened);
    renderer = std::move(made);
    // Drawn after every other system's work of the frame (widgets, animation, sound).
    engine.AddSystem(renderer.get());
    return true;
}

} // namespace th
