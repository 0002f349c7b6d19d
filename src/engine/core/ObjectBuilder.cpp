#include "engine/core/ObjectBuilder.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeName.h"
#include "engine/io/FileRead.h"
#include "engine/io/JsonParse.h"

#include <map>
#include <optional>
#include <set>

namespace th {

using nlohmann::json;

namespace {

std::shared_ptr<const PrefabData> ReadJsonFile(const std::string& file, bool isScene, const std::string& what,
                                               bool reportMissing = true) {
    std::string text;
    FileRead read = ReadWholeFile(file, kContentJsonLimit, text);
    if (read.status == FileRead::Status::Missing) {
        if (reportMissing) Log::Error(what + ": " + file + " not found");
        return nullptr;
    }
    if (!read) {
        Log::Error("Cannot load " + file + ": it " + read.reason);
        return nullptr;
    }
    std::string error;
    std::optional<json> root = ParseJson(text, kContentJsonDepth, error);
    if (!root) {
        Log::Error("Cannot load " + file + ": " + error);
        return nullptr;
    }
    auto data = std::make_shared<PrefabData>();
    data->file = file;
    data->isScene = isScene;
    data->root = std::move(*root);
    return data;
}

} // namespace

std::shared_ptr<const PrefabData> ReadSceneFile(const std::string& contentDir, const std::string& name) {
    // Names come from saves and the command line: one must never reach a file outside the
    // scenes folder (a settings file, a save).
    if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        name.find("..") != std::string::npos) {
        Log::Error("No scene named \"" + name + "\": a scene name is a file name in " + contentDir +
                   "/scenes, without folders or \"..\"");
        return nullptr;
    }
    return ReadJsonFile(contentDir + "/scenes/" + name + ".json", true, "No scene named \"" + name + "\"");
}

std::shared_ptr<const PrefabData> ReadResourceFile(const std::string& contentDir, const std::string& path,
                                                   bool reportMissing) {
    return ReadJsonFile(contentDir + "/resources/" + path + ".json", false,
                        "Resources.Load: no resource at path \"" + path + "\"", reportMissing);
}

struct ObjectBuilder::Context {
    const PrefabData* data = nullptr;
    std::map<std::string, GameObject*> byPath;
    struct Pending {
        Component* component;
        const json* node;
        std::string objectPath;
        std::string typeName;
    };
    std::vector<Pending> components;

    [[noreturn]] void Fail(const std::string& objectPath, const std::string& detail) const {
        throw LoadError("Cannot load " + data->file + ": object \"" + objectPath + "\": " + detail);
    }
};

namespace {

// Finds one named handler among a component's reflected handlers.
class HandlerFinder final : public Fields {
public:
    explicit HandlerFinder(std::string_view wanted) : wanted_(wanted) {}
    bool found = false;
    HandlerFn handler;

protected:
    void Value(std::string_view, bool&) override {}
    void Value(std::string_view, int&) override {}
    void Value(std::string_view, float&) override {}
    void Value(std::string_view, double&) override {}
    void Value(std::string_view, std::string&) override {}
    void Value(std::string_view, Vector2&) override {}
    void Value(std::string_view, Vector3&) override {}
    void Value(std::string_view, Color&) override {}
    void Value(std::string_view, Prefab&) override {}
    void Reference(std::string_view, const ReferenceSlot&) override {}
    void List(std::string_view, ListAccess&) override {}
    void Struct(std::string_view, const std::function<void(Fields&)>&) override {}
    void EventField(std::string_view, EventBase&) override {}
    bool WantsHandler(std::string_view name) override { return name == wanted_; }
    void OnHandler(std::string_view, const HandlerFn& fn) override {
        found = true;
        handler = fn;
    }

private:
    std::string_view wanted_;
};

// Sets fields from one JSON object (or, with an empty name, from the node itself).
class JsonFieldReader final : public Fields {
public:
    JsonFieldReader(ObjectBuilder* builder, const ObjectBuilder::Context& ctx, Engine& engine,
                    ComponentRegistry& registry, const json& node, std::string objectPath, std::string where)
        : ctx_(ctx), engine_(engine), registry_(registry), node_(node), objectPath_(std::move(objectPath)),
          where_(std::move(where)) {
        (void)builder;
    }

    // Keys of the node that no field claimed.
    void CheckAllConsumed(const std::set<std::string>& reserved) const {
        if (!node_.is_object()) return;
        for (auto& [key, value] : node_.items())
            if (!consumed_.count(key) && !reserved.count(key))
                ctx_.Fail(objectPath_, where_ + ", field \"" + key + "\": no such field");
    }

protected:
    void Value(std::string_view name, bool& v) override {
        if (auto* j = Take(name)) v = As<bool>(*j, name, j->is_boolean(), "true or false");
    }
    void Value(std::string_view name, int& v) override {
        if (auto* j = Take(name)) {
            if (!j->is_number_integer()) Mismatch(name, "an integer");
            auto raw = j->get<int64_t>();
            if (raw < INT32_MIN || raw > INT32_MAX) Mismatch(name, "a 32-bit integer");
            v = int(raw);
        }
    }
    void Value(std::string_view name, float& v) override {
        if (auto* j = Take(name)) v = As<float>(*j, name, j->is_number(), "a number");
    }
    void Value(std::string_view name, double& v) override {
        if (auto* j = Take(name)) v = As<double>(*j, name, j->is_number(), "a number");
    }
    void Value(std::string_view name, std::string& v) override {
        if (auto* j = Take(name)) v = As<std::string>(*j, name, j->is_string(), "a text");
    }
    void Value(std::string_view name, Vector2& v) override {
        if (auto* j = Take(name)) {
            auto f = Floats(*j, name, 2);
            v = {f[0], f[1]};
        }
    }
    void Value(std::string_view name, Vector3& v) override {
        if (auto* j = Take(name)) {
            auto f = Floats(*j, name, 3);
            v = {f[0], f[1], f[2]};
        }
    }
    void Value(std::string_view name, Color& v) override {
        if (auto* j = Take(name)) {
            if (j->is_array() && j->size() == 3) {
                auto f = Floats(*j, name, 3);
                v = {f[0], f[1], f[2], 1};
            } else {
                auto f = Floats(*j, name, 4);
                v = {f[0], f[1], f[2], f[3]};
            }
        }
    }
    void Value(std::string_view name, Prefab& v) override {
        auto* j = Take(name);
        if (!j) return;
        if (j->is_null()) {
            v = {};
            return;
        }
        std::string path = As<std::string>(*j, name, j->is_string(), "a resource path");
        v = engine_.LoadResource(path, false);
        if (!v) Fail(name, "no resource at path \"" + path + "\"");
    }
    void Reference(std::string_view name, const ReferenceSlot& slot) override {
        auto* j = Take(name);
        if (!j) return;
        if (j->is_null()) {
            slot.assign(nullptr);
            return;
        }
        std::string path = As<std::string>(*j, name, j->is_string(), "an object path");
        GameObject* target = Find(path, name);
        if (!slot.assign(target))
            Fail(name, "object \"" + path + "\" has no " + TypeName(slot.typeName) + " component");
    }
    void List(std::string_view name, ListAccess& list) override {
        auto* j = Take(name);
        if (!j) return;
        if (!j->is_array()) Mismatch(name, "a list");
        list.resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            JsonFieldReader element(nullptr, ctx_, engine_, registry_, (*j)[i], objectPath_,
                                    where_ + ", field \"" + std::string(name) + "[" + std::to_string(i) + "]\"");
            element.current = current;
            element.elementMode_ = true;
            list.element(i, element);
        }
    }
    void Struct(std::string_view name, const std::function<void(Fields&)>& reflect) override {
        auto* j = Take(name);
        if (!j) return;
        if (!j->is_object()) Mismatch(name, "an object");
        JsonFieldReader inner(nullptr, ctx_, engine_, registry_, *j, objectPath_,
                              name.empty() ? where_ : where_ + ", field \"" + std::string(name) + "\"");
        inner.current = current;
        reflect(inner);
        inner.CheckAllConsumed({});
    }
    void EventField(std::string_view name, EventBase& event) override {
        auto* j = Take(name);
        if (!j) return;
        if (!j->is_array()) Mismatch(name, "a list of handler bindings");
        for (auto& binding : *j) {
            if (!binding.is_object() || !binding.contains("target") || !binding.contains("handler") ||
                !binding["target"].is_string() || !binding["handler"].is_string())
                Fail(name, "each binding needs \"target\" and \"handler\" texts");
            std::string path = binding["target"];
            std::string handlerName = binding["handler"];
            std::string componentName = binding.value("component", "");
            GameObject* target = Find(path, name);
            HandlerFn fn;
            int matches = 0;
            for (auto& c : target->components()) {
                if (!componentName.empty() && registry_.NameOf(*c) != componentName) continue;
                HandlerFinder finder(handlerName);
                finder.current = c.get();
                c->Reflect(finder);
                if (finder.found) {
                    fn = finder.handler;
                    ++matches;
                }
            }
            if (matches == 0)
                Fail(name, "object \"" + path + "\" has no handler \"" + handlerName + "\"" +
                               (componentName.empty() ? "" : " on " + componentName));
            if (matches > 1)
                Fail(name, "handler \"" + handlerName + "\" on \"" + path +
                               "\" is ambiguous; name its \"component\"");
            HandlerArg fixed;
            if (binding.contains("arg")) {
                const json& a = binding["arg"];
                if (a.is_boolean()) fixed = a.get<bool>();
                else if (a.is_number_integer()) fixed = a.get<int>();
                else if (a.is_number()) fixed = a.get<float>();
                else if (a.is_string()) fixed = a.get<std::string>();
                else Fail(name, "\"arg\" must be a bool, number or text");
                // An integer literal also serves a float handler.
                if (std::holds_alternative<int>(fixed) && std::holds_alternative<float>(fn.parameter))
                    fixed = float(std::get<int>(fixed));
            }
            std::string error = event.BindPersistent(fn, fixed);
            if (!error.empty()) Fail(name, "handler \"" + handlerName + "\": " + error);
        }
    }

private:
    const json* Take(std::string_view name) {
        if (elementMode_ && name.empty()) return &node_;
        if (!node_.is_object()) return nullptr;
        auto it = node_.find(std::string(name));
        if (it == node_.end()) return nullptr;
        consumed_.insert(std::string(name));
        return &*it;
    }
    template <class T> T As(const json& j, std::string_view name, bool ok, const char* expected) {
        if (!ok) Mismatch(name, expected);
        return j.get<T>();
    }
    std::vector<float> Floats(const json& j, std::string_view name, size_t n) {
        if (!j.is_array() || j.size() != n) Mismatch(name, ("a list of " + std::to_string(n) + " numbers").c_str());
        std::vector<float> out;
        for (auto& e : j) {
            if (!e.is_number()) Mismatch(name, ("a list of " + std::to_string(n) + " numbers").c_str());
            out.push_back(e.get<float>());
        }
        return out;
    }
    GameObject* Find(const std::string& path, std::string_view field) {
        auto it = ctx_.byPath.find(path);
        if (it == ctx_.byPath.end()) Fail(field, "no object at path \"" + path + "\"");
        return it->second;
    }
    [[noreturn]] void Mismatch(std::string_view name, const std::string& expected) {
        Fail(name, "expected " + expected);
    }
    [[noreturn]] void Fail(std::string_view field, const std::string& detail) {
        std::string where = where_;
        if (!field.empty()) where += ", field \"" + std::string(field) + "\"";
        ctx_.Fail(objectPath_, where + ": " + detail);
    }

    const ObjectBuilder::Context& ctx_;
    Engine& engine_;
    ComponentRegistry& registry_;
    const json& node_;
    std::string objectPath_;
    std::string where_;
    std::set<std::string> consumed_;
    bool elementMode_ = false;
};

// Building recurses per generation of children and per prefab built inside another, and each
// file's own nesting is bounded when it is parsed; this bounds a chain of files that include
// one another. Shipped content builds about 10 levels deep, counting its prefabs.
constexpr int kMaxBuildDepth = 256;
thread_local int buildDepth = 0;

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

std::unique_ptr<GameObject> ObjectBuilder::BuildObject(Context& ctx, const json& node, GameObject* parent,
                                                       const std::string& parentPath) {
    static const std::set<std::string> objectKeys = {"name",  "tag",        "active",   "position", "rotation",
                                                     "scale", "components", "children", "prefab"};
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
        go = std::move(ObjectBuilder(registry_, engine_).Build(*nested).front());
        if (!name.empty()) go->name_ = name;
    } else {
        go = std::unique_ptr<GameObject>(new GameObject(name));
    }
    std::string path = parentPath.empty() ? go->name_ : parentPath + "/" + go->name_;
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
        go->activeSelf_ = node["active"];
    }
    Transform& t = go->transform();
    t.SetLocalPosition(ReadVector(ctx, node, "position", path, t.localPosition()));
    if (node.contains("rotation"))
        t.SetLocalRotation(Quaternion::Euler(ReadVector(ctx, node, "rotation", path, {})));
    t.SetLocalScale(ReadVector(ctx, node, "scale", path, t.localScale()));
    go->parent_ = parent;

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
            ctx.components.push_back({raw, &c, path, type});
        }
    }
    if (node.contains("children")) {
        const json& list = node["children"];
        if (!list.is_array()) ctx.Fail(path, "\"children\" must be a list");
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
    for (auto& pending : ctx.components) {
        JsonFieldReader reader(this, ctx, engine_, registry_, *pending.node, pending.objectPath,
                               "component " + pending.typeName);
        reader.current = pending.component;
        pending.component->Reflect(reader);
        reader.CheckAllConsumed({"type", "enabled"});
    }
    return roots;
}

} // namespace th
