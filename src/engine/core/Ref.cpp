/*
 * Stops the program when an absent Ref is dereferenced, after naming the target's type on stderr.
 */
#include "engine/core/Ref.h"

#include "engine/core/TypeName.h"

#include <cstdio>
#include <cstdlib>

namespace th {

[[noreturn]] void RefDereferencedAbsent(const char* typeName) {
    std::fprintf(stderr, "A Ref<%s> was used after its target was destroyed or never set; test it first.\n",
                 TypeName(typeName).c_str());
    std::abort();
}

} // namespace th
