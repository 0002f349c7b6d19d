/*
 * Looks up a scene's root objects and resolves slash-separated paths from them; callers get plain
 * pointers while the scene keeps ownership.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace th {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_) out.push_back(r.get());
    return out;
}

GameObject* Scene::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& r : roots_) {
        // Roots may share a name: when the rest of the path fails under one, the next is tried.
        if (r->name() != rootName) continue;
        if (slash == std::string_view::npos) return r.get();
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

} // namespace th
