/*
 * Turns a clip library into shared clips: it builds the library's objects, copies the clips off
 * the top object's Animation and keeps the copies in a static list, searched by the address of the
 * parsed data.
 */
#include "engine/anim/ClipLibrary.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectBuilder.h"

namespace th {
namespace {

struct CachedLibrary {
    // The engine's resource cache owns the parsed file; once it lets go, the entry is stale.
    std::weak_ptr<const PrefabData> data;
    const PrefabData* key;
    std::vector<std::shared_ptr<const AnimationClip>> clips;
};

std::vector<CachedLibrary>& Cache() {
    static std::vector<CachedLibrary> cache;
    return cache;
}

} // namespace

std::vector<std::shared_ptr<const AnimationClip>> LibraryClips(const Prefab& library) {
    if (!library) return {};
    auto& cache = Cache();
    // Stale entries go before the search: a newly parsed library may land at the address of a
    // freed one and would otherwise match its key.
    std::erase_if(cache, [](const CachedLibrary& c) { return c.data.expired(); });
    for (auto& c : cache)
        if (c.key == library.data().get()) return c.clips;

    CachedLibrary entry{library.data(), library.data().get(), {}};
    Engine& engine = Engine::Current();
    try {
        auto roots = ObjectBuilder(engine.registry(), engine).Build(*library.data());
        auto* holder = roots.empty() ? nullptr : roots.front()->GetComponent<Animation>();
        if (!holder) {
            Log::Error("Clip library \"" + library.path() + "\" has no Animation on its top object");
        } else {
            for (auto& clip : holder->clips)
                entry.clips.push_back(std::make_shared<const AnimationClip>(clip));
        }
    } catch (const LoadError& e) {
        Log::Error(e.what());
    }
    // Stored after a failure too, so a broken library logs its error once per loaded resource and
    // later calls get the empty list.
    cache.push_back(entry);
    return entry.clips;
}

} // namespace th
