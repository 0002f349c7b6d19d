#pragma once
// Sets a component's fields from its entry in a scene or prefab file: values, resource paths,
// references to other objects of the file by path, and widget events bound to handlers by name
// (engine-internal, for ObjectBuilder). Anything that does not match throws LoadError.

#include "engine/core/ObjectBuilder.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace th {

class Component;

struct ObjectBuilder::Context {
    const PrefabData* data = nullptr;
    std::map<std::string, GameObject*> byPath;
    struct Pending {
        Component* component;
        const nlohmann::json* node;
        std::string objectPath;
        std::string typeName;
    };
    std::vector<Pending> components;

    [[noreturn]] void Fail(const std::string& objectPath, const std::string& detail) const {
        throw LoadError("Cannot load " + data->file + ": object \"" + objectPath + "\": " + detail);
    }
};

// Reads the fields of `component` (of registered type `typeName`, on the object at
// `objectPath`) from `node`, its entry in the file; every key of the entry must be one of its
// fields or "type" or "enabled".
void ReadComponentFields(const ObjectBuilder::Context& ctx, Engine& engine, ComponentRegistry& registry,
                         Component& component, const nlohmann::json& node, const std::string& objectPath,
                         const std::string& typeName);

} // namespace th
