#pragma once
// Component types that scene and prefab files may name, with their factories. Each layer adds
// its own types once at start-up (RegisterEngineComponents, the game's registration).

#include "engine/core/FrameCallbacks.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

namespace th {

class Component;

class ComponentRegistry {
public:
    template <class T> void Add(std::string name) {
        factories_[name] = []() -> std::unique_ptr<Component> {
            auto component = std::make_unique<T>();
            SetFrameCallbacks(*component, FrameCallbacksOf<T>());
            return component;
        };
        names_[std::type_index(typeid(T))] = std::move(name);
    }
    // Null when the name is unknown.
    std::unique_ptr<Component> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return factories_.count(name) > 0; }
    // The registered name of a component's type, or its compiler name when not registered.
    std::string NameOf(const Component& component) const;

private:
    std::map<std::string, std::function<std::unique_ptr<Component>()>> factories_;
    std::map<std::type_index, std::string> names_;
};

// Every component type the engine itself offers to scene files (src/engine/EngineComponents.cpp).
void RegisterEngineComponents(ComponentRegistry& registry);

} // namespace th
