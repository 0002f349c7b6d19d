/*
 * Turns parsed JSON into trees of game objects in two passes. Build sends each top node to
 * BuildObject, which creates the object, attaches its components and recurses into its children,
 * noting paths and components in the Context. Component fields are read only after that walk, so a
 * reference may name an object that comes later in the file. A prefab named by a node is built by
 * a nested builder with a Context of its own. The checks rely on ctx.Fail not returning, and the
 * half-built tree is released by its owning pointers when an error is thrown.
 */
#include "engine/core/ObjectBuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFieldReader.h"

#include <set>

namespace th {

using nlohmann::json;

namespace {

// Building recurses per generation of children and per prefab built inside another, and each
// file's own nesting is bounded when it is parsed; this bounds a chain of files that include
// one another. Shipped content builds about 10 levels deep, counting its prefabs.
constexpr int kMaxBuildDepth = 256;
// Shared by all builders on a thread, because each nested prefab gets a new ObjectBuilder. Build
// and BuildObject both count: a scene object that includes a prefab stands at 2, and the prefab's
// own root at 4.
thread_local int buildDepth = 0;

// The destructor lowers the count during exception unwinding as well, so a failed load does not
// use up depth for the next one. The level is counted before the test, so 256 passes and 257
// fails.
struct DepthGuard {
    DepthGuard() { ++buildDepth; }
    ~DepthGuard() { --buildDepth; }
    bool tooDeep() const { return buildDepth > kMaxBuildDepth; }
};

// Every object's path is kept for the file's references, and each level of building holds its
// own, so long names deep down would cost memory growing with the square of the depth. The
// longest shipped path has 54 characters; 512 leaves room for the deepest nesting allowed.
constexpr size_t kMaxObjectPath = 512;

std::string TooDeep() {
    return "nested too deeply: more than " + std::to_string(kMaxBuildDepth) +
           " levels of objects, counting the prefabs they include";
}

// A missing key returns the fallback, while a malformed value is an error. Only "scale" accepts a
// bare number: 2 becomes (2, 2, 2).
Vector3 ReadVector(const ObjectBuilder::Context& ctx, const json& node, const char* key, const std::string& path,
                   Vector3 fallback) {
    if (!node.contains(key)) return fallback;
    const json& j = node[key];
    if (j.is_number() && std::string(key) == "scale") {
        float s = j.get<float>();
        return {s, s, s};
    }
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        ctx.Fail(path, std::string("\"") + key + "\" must be a list of 3 numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

} // namespace

// Returns the owned object with its whole subtree; parent is only a back pointer, and the caller
// must put the result in the parent's list. Nothing is woken or registered here.
std::unique_ptr<GameObject> ObjectBuilder::BuildObject(Context& ctx, const json& node, GameObject* parent,
                                                       const std::string& parentPath) {
    static const std::set<std::string> objectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                                     "scale", "components", "children", "prefab"};
    // Stands in for the path in messages until the name is known, for example "Canvas/?" for a
    // child of Canvas.
    std::string provisional = parentPath.empty() ? "?" : parentPath + "/?";
    DepthGuard depth;
    if (depth.tooDeep()) ctx.Fail(provisional, TooDeep());
    if (!node.is_object()) ctx.Fail(provisional, "an object must be a JSON object");
    bool named = node.contains("name") && node["name"].is_string();
    if (node.contains("name") && !named) ctx.Fail(provisional, "\"name\" must be a text");
    if (!named && !node.contains("prefab")) ctx.Fail(provisional, "every object needs a \"name\" text");
    std::string name = named ? node["name"].get<std::string>() : "";
    for (auto& [key, value] : node.items())
        if (!objectKeys.count(key)) ctx.Fail(parentPath.empty() ? name : parentPath + "/" + name,
                                             "unknown key \"" + key + "\"");

    std::unique_ptr<GameObject> go;
    if (node.contains("prefab")) {
        if (!node["prefab"].is_string()) ctx.Fail(provisional, "\"prefab\" must be a resource path");
        std::string prefabPath = node["prefab"];
        std::shared_ptr<const PrefabData> nested = engine_.LoadResource(prefabPath, false).data();
        if (!nested) ctx.Fail(provisional, "no resource at path \"" + prefabPath + "\"");
        // The nested Build reads its own component fields before it returns, against its own
        // paths. Only the copy's root enters this file's byPath below; the objects inside the copy
        // do not.
        go = std::move(ObjectBuilder(registry_, engine_).Build(*nested).front());
        // A node with no name, or an empty one, keeps the name from the prefab file.
        if (!name.empty()) go->name_ = name;
    } else {
        go = std::unique_ptr<GameObject>(new GameObject(name));
    }
    std::string path = parentPath.empty() ? go->name_ : parentPath + "/" + go->name_;
    // Only the first 64 characters go into the message, so that an overlong path does not flood
    // it.
    if (path.size() > kMaxObjectPath)
        ctx.Fail(path.substr(0, 64) + "...",
                 "its path is longer than " + std::to_string(kMaxObjectPath) + " characters");
    ctx.byPath.emplace(path, go.get());

    if (node.contains("tag")) {
        if (!node["tag"].is_string()) ctx.Fail(path, "\"tag\" must be a text");
        go->tag_ = node["tag"];
    }
    if (node.contains("active")) {
        if (!node["active"].is_boolean()) ctx.Fail(path, "\"active\" must be true or false");
        // Each direct write to activeSelf_ or parent_ here is followed by HierarchyChanged; keep
        // the two together.
        go->activeSelf_ = node["active"];
        GameObject::HierarchyChanged();
    }
    Transform& t = go->transform();
    // The current value is the fallback, so a prefab copy keeps its own position, and likewise its
    // scale, unless the node overrides it.
    t.SetLocalPosition(ReadVector(ctx, node, "position", path, t.localPosition()));
    // Rotation needs this test because its fallback is zero angles: without it, a node that gives
    // no rotation would reset the one from the prefab.
    if (node.contains("rotation"))
        t.SetLocalRotation(Quaternion::Euler(ReadVector(ctx, node, "rotation", path, {})));
    t.SetLocalScale(ReadVector(ctx, node, "scale", path, t.localScale()));
    go->parent_ = parent;
    GameObject::HierarchyChanged();

    if (node.contains("components")) {
        const json& list = node["components"];
        if (!list.is_array()) ctx.Fail(path, "\"components\" must be a list");
        for (auto& c : list) {
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                ctx.Fail(path, "each component needs a \"type\" text");
            std::string type = c["type"];
            auto component = registry_.Create(type);
            if (!component) ctx.Fail(path, "unknown component \"" + type + "\"");
            if (c.contains("enabled")) {
                auto* b = dynamic_cast<Behaviour*>(component.get());
                if (!b || !c["enabled"].is_boolean())
                    ctx.Fail(path, "component " + type + ": \"enabled\" needs a behaviour and true or false");
                b->enabled_ = c["enabled"];
            }
            Component* raw = go->Attach(std::move(component));
            // Keeps a raw pointer to the component, now owned by go, and the address of its JSON
            // node, so the parsed file must stay alive and unchanged until Build has read the
            // fields.
            ctx.components.push_back({raw, &c, path, type});
        }
    }
    if (node.contains("children")) {
        const json& list = node["children"];
        if (!list.is_array()) ctx.Fail(path, "\"children\" must be a list");
        // Appends, so children listed in the node come after those a prefab copy already has.
        for (auto& child : list) go->children_.push_back(BuildObject(ctx, child, go.get(), path));
    }
    return go;
}

std::vector<std::unique_ptr<GameObject>> ObjectBuilder::Build(const PrefabData& data) {
    Context ctx;
    ctx.data = &data;
    DepthGuard depth;
    if (depth.tooDeep()) throw LoadError("Cannot load " + data.file + ": " + TooDeep());
    std::vector<std::unique_ptr<GameObject>> roots;
    if (data.isScene) {
        if (!data.root.is_object() || !data.root.contains("objects") || !data.root["objects"].is_array())
            throw LoadError("Cannot load " + data.file + ": a scene file holds {\"objects\": [...]}");
        for (auto& [key, value] : data.root.items())
            if (key != "objects") throw LoadError("Cannot load " + data.file + ": unknown key \"" + key + "\"");
        for (auto& node : data.root["objects"]) roots.push_back(BuildObject(ctx, node, nullptr, ""));
    } else {
        roots.push_back(BuildObject(ctx, data.root, nullptr, ""));
    }
    // Every object of the file exists by now, so paths can be resolved in either direction.
    for (auto& pending : ctx.components)
        ReadComponentFields(ctx, engine_, registry_, *pending.component, *pending.node, pending.objectPath,
                            pending.typeName);
    return roots;
}

} // namespace th
