#pragma once
// The one list of a component's configurable fields and named handlers, written once in its
// Reflect method:
//     void Reflect(Fields& f) override {
//         Base::Reflect(f);
//         f("timerText", timerText);
//         f.Handler("PauseClick", &ControlPanel::PauseClick);
//     }
// Scene loading reads fields from JSON through it; event binding finds handlers through it.
// Supported field types: bool, int, float, double, std::string, Vector2, Vector3, Color, enums
// (as integers), Prefab, Ref<GameObject>, Ref<Transform>, Ref<any component>, std::vector of
// these, structs with their own Reflect(Fields&), and Event<...> (bound to handlers).

#include "engine/core/Event.h"
#include "engine/core/Handler.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace th {

class Component;
class Fields;
class GameObject;
class Transform;

namespace detail {
template <class... A> struct FirstParameter;
template <class A> struct FirstParameter<A> {
    using type = std::decay_t<A>;
};
} // namespace detail

// Sets a Ref from the object a path names; false when the object lacks the wanted component.
struct ReferenceSlot {
    const char* typeName;
    std::function<bool(GameObject*)> assign;
};

struct ListAccess {
    std::function<size_t()> size;
    std::function<void(size_t)> resize;
    std::function<void(size_t, Fields&)> element; // reflects element i with an empty name
};

bool AssignReference(GameObject* target, Ref<GameObject>& ref);
bool AssignReference(GameObject* target, Ref<Transform>& ref);
Component* FindComponentOfType(GameObject* target, const std::function<Component*(Component*)>& cast);

template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};
template <class T>
concept Reflectable = requires(T& t, Fields& f) { t.Reflect(f); };

class Fields {
public:
    virtual ~Fields() = default;

    template <class T> void operator()(std::string_view name, T& value) {
        if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float> ||
                      std::is_same_v<T, double> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
                      std::is_same_v<T, Color> || std::is_same_v<T, Prefab>) {
            Value(name, value);
        } else if constexpr (std::is_enum_v<T>) {
            int raw = int(value);
            Value(name, raw);
            value = T(raw);
        } else if constexpr (IsRef<T>::value) {
            ReferenceField(name, value);
        } else if constexpr (IsVector<T>::value) {
            ListAccess access{[&] { return value.size(); }, [&](size_t n) { value.resize(n); },
                              [&](size_t i, Fields& f) { f("", value[i]); }};
            List(name, access);
        } else if constexpr (std::is_base_of_v<EventBase, T>) {
            EventField(name, value);
        } else if constexpr (Reflectable<T>) {
            Struct(name, [&](Fields& f) { value.Reflect(f); });
        } else {
            static_assert(sizeof(T) == 0, "this field type cannot be reflected");
        }
    }

    // Registers a named handler of the component being reflected. Methods may take nothing,
    // bool, int, float or const std::string&.
    template <class C, class... A> void Handler(std::string_view name, void (C::*method)(A...)) {
        if (!WantsHandler(name)) return;
        static_assert(sizeof...(A) <= 1, "handlers take at most one parameter");
        Ref<C> self(dynamic_cast<C*>(current));
        if constexpr (sizeof...(A) == 0) {
            OnHandler(name, HandlerFn{HandlerArg{std::monostate{}}, [self, method](const HandlerArg&) {
                                          if (self) (self.Get()->*method)();
                                      }});
        } else {
            using Arg = typename detail::FirstParameter<A...>::type;
            OnHandler(name, HandlerFn{HandlerArg{std::in_place_type<Arg>}, [self, method](const HandlerArg& a) {
                                          if (self) (self.Get()->*method)(std::get<Arg>(a));
                                      }});
        }
    }

    // The component whose Reflect is running.
    Component* current = nullptr;

protected:
    virtual void Value(std::string_view name, bool& v) = 0;
    virtual void Value(std::string_view name, int& v) = 0;
    virtual void Value(std::string_view name, float& v) = 0;
    virtual void Value(std::string_view name, double& v) = 0;
    virtual void Value(std::string_view name, std::string& v) = 0;
    virtual void Value(std::string_view name, Vector2& v) = 0;
    virtual void Value(std::string_view name, Vector3& v) = 0;
    virtual void Value(std::string_view name, Color& v) = 0;
    virtual void Value(std::string_view name, Prefab& v) = 0;
    virtual void Reference(std::string_view name, const ReferenceSlot& slot) = 0;
    virtual void List(std::string_view name, ListAccess& list) = 0;
    virtual void Struct(std::string_view name, const std::function<void(Fields&)>& reflect) = 0;
    virtual void EventField(std::string_view name, EventBase& event) = 0;
    virtual bool WantsHandler(std::string_view) { return false; }
    virtual void OnHandler(std::string_view, const HandlerFn&) {}

private:
    template <class T> void ReferenceField(std::string_view name, Ref<T>& ref) {
        ReferenceSlot slot;
        slot.typeName = typeid(T).name();
        slot.assign = [&ref](GameObject* target) -> bool {
            if (!target) {
                ref = nullptr;
                return true;
            }
            if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>) {
                return AssignReference(target, ref);
            } else {
                Component* c = FindComponentOfType(target, [](Component* c) -> Component* {
                    return dynamic_cast<T*>(c) ? c : nullptr;
                });
                if (!c) return false;
                ref = dynamic_cast<T*>(c);
                return true;
            }
        };
        Reference(name, slot);
    }
};

} // namespace th
