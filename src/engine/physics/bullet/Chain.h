#pragma once
// Fingerprints of an object's place in the hierarchy, to notice moves made from code without
// comparing poses every step. Internal to src/engine/physics.

#include "engine/core/GameObject.h"

#include <cstdint>

namespace th::bullet {

inline uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Which objects are above this one.
inline uint64_t AncestorKey(const GameObject& object) {
    uint64_t h = 0x84222325cbf29ce4ull;
    for (const GameObject* o = object.parent(); o; o = o->parent())
        h = Mix(h, uint64_t(uintptr_t(o)));
    return h;
}

// Changes to the local values of `from` and its ancestors, up to but not including `stop`.
inline uint64_t ChainStamp(const GameObject& from, const GameObject* stop = nullptr) {
    uint64_t h = 0xcbf29ce484222325ull;
    for (const GameObject* o = &from; o && o != stop; o = o->parent()) {
        h = Mix(h, uint64_t(uintptr_t(o)));
        h = Mix(h, o->transform().changeCount());
    }
    return h;
}

inline uint64_t AncestorStamp(const GameObject& object) {
    return object.parent() ? ChainStamp(*object.parent()) : 0;
}

inline int Depth(const GameObject& object) {
    int d = 0;
    for (const GameObject* o = object.parent(); o; o = o->parent())
        ++d;
    return d;
}

} // namespace th::bullet
