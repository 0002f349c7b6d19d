/*
 * Turns a mangled type name into readable text without a leading "th::", falling back to the given
 * name if demangling fails.
 */
#include "engine/core/TypeName.h"

#include <cstdlib>
#include <cxxabi.h>

namespace th {

std::string TypeName(const char* mangled) {
    int status = 0;
    char* text = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string out = status == 0 && text ? text : mangled;
    // __cxa_demangle allocates its result with malloc.
    std::free(text);
    if (out.rfind("th::", 0) == 0) out = out.substr(4);
    return out;
}

std::string TypeName(const std::type_info& type) { return TypeName(type.name()); }

} // namespace th
