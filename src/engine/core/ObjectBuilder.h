#pragma once
// Builds objects from scene and prefab files (engine-internal). Scene files hold
// {"objects": [...]}; prefab files hold one object. An object is
//   {"name", "tag", "active", "position": [x,y,z], "rotation": [x,y,z] (Euler degrees),
//    "scale": [x,y,z] or s, "components": [{"type": "Name", "enabled": bool, <fields>}],
//    "children": [...]}
// or {"prefab": "Path/To/Resource", ...overrides of name, tag, active, transform, and further
// components and children added to the copy's root}.
// References are paths of names from the file's top object(s): "Canvas/HUD/Timer". Events
// are lists of {"target": path, "handler": "Name", "component": "Type"?, "arg": value?}.
// Anything that does not match the code throws LoadError naming file, object and field.

#include "engine/core/ContentFile.h"
#include "engine/core/GameObject.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace th {

class ComponentRegistry;
class Engine;

class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ObjectBuilder {
public:
    ObjectBuilder(ComponentRegistry& registry, Engine& engine) : registry_(registry), engine_(engine) {}
    // Top objects of the file, built but not placed in a scene and not woken.
    std::vector<std::unique_ptr<GameObject>> Build(const PrefabData& data);

    // What building one file has met so far: its objects by path, and the components whose
    // fields are read once every object of the file exists (JsonFieldReader.h).
    struct Context;

private:
    std::unique_ptr<GameObject> BuildObject(Context& ctx, const nlohmann::json& node, GameObject* parent,
                                            const std::string& parentPath);
    ComponentRegistry& registry_;
    Engine& engine_;
};

} // namespace th
