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

#include "engine/core/GameObject.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace th {

class ComponentRegistry;
class Engine;

struct PrefabData {
    std::string file;
    bool isScene = false;
    nlohmann::json root;
};

class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Read and parse; on failure log an error naming the file and return null. A scene name with a
// path separator or ".." in it is refused the same way.
std::shared_ptr<const PrefabData> ReadSceneFile(const std::string& contentDir, const std::string& name);
std::shared_ptr<const PrefabData> ReadResourceFile(const std::string& contentDir, const std::string& path,
                                                   bool reportMissing = true);

class ObjectBuilder {
public:
    ObjectBuilder(ComponentRegistry& registry, Engine& engine) : registry_(registry), engine_(engine) {}
    // Top objects of the file, built but not placed in a scene and not woken.
    std::vector<std::unique_ptr<GameObject>> Build(const PrefabData& data);

    struct Context;

private:
    std::unique_ptr<GameObject> BuildObject(Context& ctx, const nlohmann::json& node, GameObject* parent,
                                            const std::string& parentPath);
    ComponentRegistry& registry_;
    Engine& engine_;
};

} // namespace th
