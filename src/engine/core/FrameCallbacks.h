#pragma once
// Which per-frame callbacks (FixedUpdate, Update, LateUpdate) a behaviour type overrides, so
// the frame calls a behaviour only in the phases where it has something to do. Known from the
// type where a component is made (AddComponent<T>, the component registry); a behaviour made
// any other way is taken to override all three.

#include <concepts>
#include <cstdint>

namespace th {

class Behaviour;
class Component;

// Bits of a mask.
enum FrameCallback : uint8_t { kFixedUpdateCallback = 1, kUpdateCallback = 2, kLateUpdateCallback = 4 };
constexpr uint8_t kAllFrameCallbacks = kFixedUpdateCallback | kUpdateCallback | kLateUpdateCallback;

// Reached from T, a callback nobody overrides is Behaviour's own; one that T keeps out of reach
// (declared private or protected) fails the test and so counts as overridden.
template <class T>
concept InheritsFixedUpdate = requires {
    { &T::FixedUpdate } -> std::same_as<void (Behaviour::*)()>;
};
template <class T>
concept InheritsUpdate = requires {
    { &T::Update } -> std::same_as<void (Behaviour::*)()>;
};
template <class T>
concept InheritsLateUpdate = requires {
    { &T::LateUpdate } -> std::same_as<void (Behaviour::*)()>;
};

template <class T> constexpr uint8_t FrameCallbacksOf() {
    return uint8_t((InheritsFixedUpdate<T> ? 0 : kFixedUpdateCallback) |
                   (InheritsUpdate<T> ? 0 : kUpdateCallback) |
                   (InheritsLateUpdate<T> ? 0 : kLateUpdateCallback));
}

// Records the mask on a behaviour before it is attached; other components ignore it.
void SetFrameCallbacks(Component& component, uint8_t callbacks);

} // namespace th
