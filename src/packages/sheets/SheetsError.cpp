/*
 * Gives each SheetsErrorKind its enumerator's spelling as a string literal, which the caller must
 * not free; a value outside the enumeration gives "?".
 */
#include "packages/sheets/SheetsError.h"

namespace th::sheets {

const char* SheetsErrorKindName(SheetsErrorKind kind) {
    switch (kind) {
    case SheetsErrorKind::Network:
        return "Network";
    case SheetsErrorKind::Http:
        return "Http";
    case SheetsErrorKind::NotAFeed:
        return "NotAFeed";
    case SheetsErrorKind::Format:
        return "Format";
    case SheetsErrorKind::BadAddress:
        return "BadAddress";
    }
    return "?";
}

} // namespace th::sheets
