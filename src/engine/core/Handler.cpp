/*
 * Maps the variant's index to a type word, so the cases must follow HandlerArg's order.
 */
#include "engine/core/Handler.h"

namespace th {

const char* HandlerArgTypeName(const HandlerArg& arg) {
    switch (arg.index()) {
    case 0: return "nothing";
    case 1: return "bool";
    case 2: return "int";
    case 3: return "float";
    default: return "string";
    }
}

} // namespace th
