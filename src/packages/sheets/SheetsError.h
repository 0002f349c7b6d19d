#pragma once
// The one error type of the spreadsheet feed client. Every failed query throws it; what() is a
// sentence that says which feed (by address) and what came back, ready for the sync's single
// log line. kind() tells the failures apart for callers and tests that care.

#include <stdexcept>
#include <string>

namespace th::sheets {

enum class SheetsErrorKind {
    // No usable answer: refused address, name lookup, connect, TLS, timeout, body cut short.
    Network,
    // An answer with a status other than 200 (an unknown spreadsheet or worksheet is a 400).
    Http,
    // A 200 answer that is not an Atom feed: an HTML page (an unpublished sheet's sign-in
    // page), another content type, another root element, or a body over the size limit.
    NotAFeed,
    // An Atom feed that breaks the feed format: not well-formed, a document type declaration,
    // a row or column that is not a decimal number from 1, a worksheet without a cells link,
    // next links without end.
    Format,
    // The feed host or spreadsheet id given to WorksheetsQuery::ForSpreadsheet is unusable.
    BadAddress,
};

const char* SheetsErrorKindName(SheetsErrorKind kind);

class SheetsError : public std::runtime_error {
public:
    SheetsError(SheetsErrorKind kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}
    SheetsErrorKind kind() const { return kind_; }

private:
    SheetsErrorKind kind_;
};

} // namespace th::sheets
