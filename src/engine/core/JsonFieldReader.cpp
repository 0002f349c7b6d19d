/*
 * Fills a component's fields from JSON with the component in the lead: Reflect calls back with a
 * field's name, and the reader looks that key up, checks its JSON type and writes the value
 * through the reference. Lists and structs recurse with a nested reader on the sub-node, while
 * event fields run a second visitor over the target's components to find a handler by name.
 * Claimed keys are remembered, so leftovers can be reported once Reflect is done. Object paths
 * resolve through the context's byPath, which must be filled beforehand.
 */
#include "engine/core/JsonFieldReader.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeName.h"

#include <set>

namespace th {

using nlohmann::json;

namespace {

// Finds one named handler among a component's reflected handlers.
class HandlerFinder final : public Fields {
public:
    // Keeps a view and not a copy, so the text passed in must outlive the finder.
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
    // Takes whatever arrives without comparing names, relying on WantsHandler as the filter.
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
    JsonFieldReader(const ObjectBuilder::Context& ctx, Engine& engine, ComponentRegistry& registry,
                    const json& node, std::string objectPath, std::string where)
        : ctx_(ctx), engine_(engine), registry_(registry), node_(node), objectPath_(std::move(objectPath)),
          where_(std::move(where)) {}

    // Keys of the node that no field claimed.
    void CheckAllConsumed(const std::set<std::string>& reserved) const {
        // Meaningful only after Reflect has run, because consumed_ fills up as fields ask for
        // their keys. A misspelt key then stops the load instead of being silently ignored.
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
            // Read as 64 bits first, so that 3000000000 is refused instead of being cut down to
            // fit an int.
            auto raw = j->get<int64_t>();
            if (raw < INT32_MIN || raw > INT32_MAX) Mismatch(name, "a 32-bit integer");
            v = int(raw);
        }
    }
    void Value(std::string_view name, float& v) override {
        // is_number accepts integers too, so a float field can be written as 1 as well as 1.0; an
        // int field refuses 1.0.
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
            // Three numbers mean an opaque colour: [1, 0, 0] gets alpha 1. Any other shape goes to
            // the branch that wants four, so a list of two is reported as needing 4 numbers.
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
        // An explicit null empties the field, whereas a missing key leaves it as it was.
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
        // The slot is handed the whole object and answers false if that object lacks a component
        // of the type it refers to.
        if (!slot.assign(target))
            Fail(name, "object \"" + path + "\" has no " + TypeName(slot.typeName) + " component");
    }
    void List(std::string_view name, ListAccess& list) override {
        auto* j = Take(name);
        if (!j) return;
        if (!j->is_array()) Mismatch(name, "a list");
        // The size is set before the loop because elements are then filled in place by index.
        list.resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            // The index goes into the label, so a fault in the third entry of "points" is reported
            // under field "points[2]".
            JsonFieldReader element(ctx_, engine_, registry_, (*j)[i], objectPath_,
                                    where_ + ", field \"" + std::string(name) + "[" + std::to_string(i) + "]\"");
            element.current = current;
            // List entries have no key of their own. In this mode an empty name stands for the
            // node itself, which lets a plain number in [4, 5] be read like a named value.
            element.elementMode_ = true;
            list.element(i, element);
        }
    }
    void Struct(std::string_view name, const std::function<void(Fields&)>& reflect) override {
        auto* j = Take(name);
        if (!j) return;
        if (!j->is_object()) Mismatch(name, "an object");
        // A struct that is a list element arrives with an empty name; where_ already ends with its
        // index then, so nothing is added.
        JsonFieldReader inner(ctx_, engine_, registry_, *j, objectPath_,
                              name.empty() ? where_ : where_ + ", field \"" + std::string(name) + "\"");
        inner.current = current;
        reflect(inner);
        // No key is exempt inside a struct: "type" and "enabled" are let through only at the top
        // level of a component's entry.
        inner.CheckAllConsumed({});
    }
    void EventField(std::string_view name, EventBase& event) override {
        auto* j = Take(name);
        if (!j) return;
        if (!j->is_array()) Mismatch(name, "a list of handler bindings");
        for (auto& binding : *j) {
            // Presence is tested before the reads below, since operator[] on a const json requires
            // the key to exist.
            if (!binding.is_object() || !binding.contains("target") || !binding.contains("handler") ||
                !binding["target"].is_string() || !binding["handler"].is_string())
                Fail(name, "each binding needs \"target\" and \"handler\" texts");
            std::string path = binding["target"];
            std::string handlerName = binding["handler"];
            std::string componentName = binding.value("component", "");
            GameObject* target = Find(path, name);
            HandlerFn fn;
            int matches = 0;
            // Goes through all components even after a hit, so a handler name shared by two of
            // them is reported and does not depend on component order.
            for (auto& c : target->components()) {
                if (!componentName.empty() && registry_.NameOf(*c) != componentName) continue;
                // A fresh finder per component keeps a hit on one from counting again for the
                // next.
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
            // Naming the component narrows the search by type only, so two components of that same
            // type with the handler still count as two matches.
            if (matches > 1)
                Fail(name, "handler \"" + handlerName + "\" on \"" + path +
                               "\" is ambiguous; name its \"component\"");
            // Stays monostate when the binding has no "arg", which tells BindPersistent that no
            // fixed argument was given.
            HandlerArg fixed;
            if (binding.contains("arg")) {
                const json& a = binding["arg"];
                // The integer test has to come before is_number, which is true for integers as
                // well: 3 is kept as an int, 3.5 as a float.
                if (a.is_boolean()) fixed = a.get<bool>();
                else if (a.is_number_integer()) fixed = a.get<int>();
                else if (a.is_number()) fixed = a.get<float>();
                else if (a.is_string()) fixed = a.get<std::string>();
                else Fail(name, "\"arg\" must be a bool, number or text");
                // An integer literal also serves a float handler.
                if (std::holds_alternative<int>(fixed) && std::holds_alternative<float>(fn.parameter))
                    fixed = float(std::get<int>(fixed));
            }
            // The event judges whether handler and argument go together; an empty text means they
            // were bound, anything else ends the load with that reason.
            std::string error = event.BindPersistent(fn, fixed);
            if (!error.empty()) Fail(name, "handler \"" + handlerName + "\": " + error);
        }
    }

private:
    // Looks a key up and marks it as claimed. Null means the key is absent, and callers then
    // return without touching the field, so it keeps the value the component already had.
    const json* Take(std::string_view name) {
        if (elementMode_ && name.empty()) return &node_;
        if (!node_.is_object()) return nullptr;
        auto it = node_.find(std::string(name));
        if (it == node_.end()) return nullptr;
        consumed_.insert(std::string(name));
        return &*it;
    }
    // The caller works out `ok` and it is checked before get, so a wrong type gives a message
    // naming object and field, not the library's own exception.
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
    // Builds the place from the outside in, for example: component Button, field "size": expected
    // a list of 2 numbers. An empty field name adds nothing, as where_ already names the list
    // element. The context puts the file and object in front and throws, so code after a call can
    // count on its check having passed.
    [[noreturn]] void Fail(std::string_view field, const std::string& detail) {
        std::string where = where_;
        if (!field.empty()) where += ", field \"" + std::string(field) + "\"";
        ctx_.Fail(objectPath_, where + ": " + detail);
    }

    // The context, engine, registry and node are borrowed and must outlive the reader; readers
    // here last no longer than the call that makes them.
    const ObjectBuilder::Context& ctx_;
    Engine& engine_;
    ComponentRegistry& registry_;
    const json& node_;
    std::string objectPath_;
    std::string where_;
    std::set<std::string> consumed_;
    bool elementMode_ = false;
};

} // namespace

void ReadComponentFields(const ObjectBuilder::Context& ctx, Engine& engine, ComponentRegistry& registry,
                         Component& component, const json& node, const std::string& objectPath,
                         const std::string& typeName) {
    // The order matters: `current` is set before Reflect, and the check for unknown keys comes
    // last, when the component has asked for its fields.
    JsonFieldReader reader(ctx, engine, registry, node, objectPath, "component " + typeName);
    reader.current = &component;
    component.Reflect(reader);
    reader.CheckAllConsumed({"type", "enabled"});
}

} // namespace th
