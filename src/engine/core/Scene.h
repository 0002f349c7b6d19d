#pragma once
// A loaded scene: its root objects in file order. The engine keeps one active scene and one
// persistent scene for objects marked to survive loads.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace th {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    std::vector<GameObject*> RootObjects() const;
    // A root by name, or a path of names from a root ("Canvas/HUD/Timer"). Null if none.
    GameObject* Find(std::string_view path) const;

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

} // namespace th
