#include "engine/Runtime.h"

namespace th {

Runtime::Runtime(EngineOptions options, std::unique_ptr<AudioBackend> backend)
    : engine(std::move(options)), audioBackend(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()),
      audio(*audioBackend) {
    engine.AddSystem(&ui);
    engine.AddSystem(&audio);
    engine.AddSystem(&physics);
    engine.AddSystem(&animation);
}

Runtime::~Runtime() { engine.UnloadAll(); }

} // namespace th
