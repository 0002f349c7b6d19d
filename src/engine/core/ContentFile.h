#pragma once
// Scene and prefab files read from the content folder and parsed, not yet built into objects
// (ObjectBuilder builds them). A scene file is <content>/scenes/<name>.json, a resource
// <content>/resources/<path>.json.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace th {

struct PrefabData {
    std::string file;
    bool isScene = false;
    nlohmann::json root;
};

// Read and parse; on failure log an error naming the file and return null. A scene name with a
// path separator or ".." in it is refused the same way.
std::shared_ptr<const PrefabData> ReadSceneFile(const std::string& contentDir, const std::string& name);
std::shared_ptr<const PrefabData> ReadResourceFile(const std::string& contentDir, const std::string& path,
                                                   bool reportMissing = true);

} // namespace th
