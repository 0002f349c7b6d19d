#pragma once
// Events: widget events (a button's click, a toggle's change, a drop-down's change) and the
// game's own class-wide events. Listeners run in the order they were added; a listener added
// or removed while the event runs takes effect at the next raise.

#include "engine/core/Handler.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace th {

class EventBase {
public:
    virtual ~EventBase() = default;
    // Binds a handler from a scene file, optionally with a fixed argument. Returns an error
    // text when the handler's parameter does not fit what the event passes.
    virtual std::string BindPersistent(const HandlerFn& handler, const HandlerArg& fixedArg) = 0;
    virtual const char* ArgumentTypeName() const = 0;
};

namespace detail {
template <class... A> struct EventArg {
    using type = std::monostate;
};
template <class A> struct EventArg<A> {
    using type = std::decay_t<A>;
};
template <class T, class V> struct InVariant;
template <class T, class... V> struct InVariant<T, std::variant<V...>> : std::bool_constant<(std::is_same_v<T, V> || ...)> {};
// Scene files can pass an event's argument on only when it is one of the handler kinds.
template <class A> constexpr bool kPassesToHandlers = InVariant<A, HandlerArg>::value;
} // namespace detail

template <class... A> class Event : public EventBase {
public:
    using Listener = std::function<void(A...)>;

    // Returns a token for RemoveListener.
    uint64_t AddListener(Listener listener) {
        listeners_.push_back({++nextToken_, {}, std::move(listener)});
        return nextToken_;
    }
    void RemoveListener(uint64_t token) {
        std::erase_if(listeners_, [&](const Entry& e) { return e.token == token; });
    }
    // Member-function listeners, removable by the same pair (like `event -= handler`).
    template <class C> void Add(C* target, void (C::*method)(A...)) {
        listeners_.push_back({++nextToken_, Key(target, method), [target, method](A... a) { (target->*method)(a...); }});
    }
    template <class C> void Remove(C* target, void (C::*method)(A...)) {
        std::string key = Key(target, method);
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Entry& e) { return e.key == key; });
        if (it != listeners_.end()) listeners_.erase(it);
    }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size() + persistent_.size(); }

    // Scene-bound handlers first, then listeners added in code.
    void Invoke(A... args) {
        auto persistent = persistent_;
        for (auto& p : persistent) p(args...);
        auto snapshot = listeners_;
        for (auto& e : snapshot) e.call(args...);
    }

    std::string BindPersistent(const HandlerFn& handler, const HandlerArg& fixedArg) override {
        using Arg = typename detail::EventArg<A...>::type;
        if (!std::holds_alternative<std::monostate>(fixedArg)) {
            if (handler.parameter.index() != fixedArg.index())
                return std::string("the handler takes ") + HandlerArgTypeName(handler.parameter) +
                       " but the fixed argument is " + HandlerArgTypeName(fixedArg);
            persistent_.push_back([call = handler.call, fixedArg](A...) { call(fixedArg); });
            return {};
        }
        if (std::holds_alternative<std::monostate>(handler.parameter)) {
            persistent_.push_back([call = handler.call](A...) { call(HandlerArg{}); });
            return {};
        }
        if constexpr (!std::is_same_v<Arg, std::monostate> && detail::kPassesToHandlers<Arg>) {
            if (std::holds_alternative<Arg>(handler.parameter)) {
                persistent_.push_back([call = handler.call](A... a) { call(HandlerArg{Arg(a...)}); });
                return {};
            }
        }
        return std::string("the handler takes ") + HandlerArgTypeName(handler.parameter) +
               " but the event passes " + ArgumentTypeName();
    }
    const char* ArgumentTypeName() const override {
        using Arg = typename detail::EventArg<A...>::type;
        if constexpr (detail::kPassesToHandlers<Arg>) return HandlerArgTypeName(HandlerArg{Arg{}});
        else return "a record";
    }

private:
    struct Entry {
        uint64_t token;
        std::string key;
        Listener call;
    };
    template <class C> static std::string Key(C* target, void (C::*method)(A...)) {
        std::string key(reinterpret_cast<const char*>(&target), sizeof target);
        key.append(reinterpret_cast<const char*>(&method), sizeof method);
        return key;
    }
    std::vector<std::function<void(A...)>> persistent_;
    std::vector<Entry> listeners_;
    uint64_t nextToken_ = 0;
};

} // namespace th
