#pragma once
// A named method of a component that a widget event can call, kept type-erased so scene files
// can bind events to handlers by name. The bound component is held by Ref: a handler whose
// component is gone does nothing.

#include <functional>
#include <string>
#include <variant>

namespace th {

using HandlerArg = std::variant<std::monostate, bool, int, float, std::string>;

struct HandlerFn {
    // The parameter the method takes: monostate for none.
    HandlerArg parameter;
    std::function<void(const HandlerArg&)> call;
};

const char* HandlerArgTypeName(const HandlerArg& arg);

} // namespace th
