#pragma once
// A resource loaded by path from content/resources/<path>.json (Resources::Load), ready to be
// copied into a scene with Instantiate. Empty when the resource is missing.

#include <memory>
#include <string>

namespace th {

struct PrefabData; // the parsed file; opaque outside the loader

class Prefab {
public:
    Prefab() = default;
    Prefab(std::string path, std::shared_ptr<const PrefabData> data) : path_(std::move(path)), data_(std::move(data)) {}
    explicit operator bool() const { return bool(data_); }
    const std::string& path() const { return path_; }
    const std::shared_ptr<const PrefabData>& data() const { return data_; }

private:
    std::string path_;
    std::shared_ptr<const PrefabData> data_;
};

} // namespace th
