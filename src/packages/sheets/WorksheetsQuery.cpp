/*
 * Builds a worksheets feed address from two settings, checking each before it goes into the
 * string. The scheme and one trailing slash come off first, so only the bare host meets the
 * character test; the first part that fails throws through Bad.
 */
#include "packages/sheets/WorksheetsQuery.h"

#include "packages/sheets/SheetsError.h"

#include <algorithm>
#include <cctype>

namespace th::sheets {
namespace {

[[noreturn]] void Bad(const std::string& what) {
    throw SheetsError(SheetsErrorKind::BadAddress, "Cannot build the worksheets feed address: " + what);
}

// Colons and brackets admit ports and IPv6 literals such as [::1]:8080; a slash is refused. The
// parameter is unsigned because std::isalnum is undefined for negative char values.
bool IsHostChar(unsigned char c) {
    return std::isalnum(c) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']';
}
bool IsIdChar(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
}

} // namespace

WorksheetsQuery WorksheetsQuery::ForSpreadsheet(std::string_view feedHost, std::string_view spreadsheetId) {
    std::string origin;
    std::string_view host = feedHost;
    for (std::string_view scheme : {"https://", "http://"}) {
        if (host.size() >= scheme.size() &&
            std::equal(scheme.begin(), scheme.end(), host.begin(),
                       [](char a, char b) { return a == std::tolower((unsigned char)b); })) {
            origin = scheme;
            host.remove_prefix(scheme.size());
            break;
        }
    }
    if (origin.empty()) origin = "https://";
    if (!host.empty() && host.back() == '/') host.remove_suffix(1);
    if (host.empty()) Bad("the feed host setting is empty");
    if (!std::all_of(host.begin(), host.end(), IsHostChar))
        Bad("the feed host \"" + std::string(feedHost) + "\" is not a host name with an optional port");
    // std::all_of is true for an empty range, so emptiness needs its own test.
    if (spreadsheetId.empty()) Bad("the spreadsheet id setting is empty");
    if (!std::all_of(spreadsheetId.begin(), spreadsheetId.end(), IsIdChar))
        Bad("the spreadsheet id \"" + std::string(spreadsheetId) +
            "\" holds characters other than letters, digits, - and _");
    return WorksheetsQuery(origin + std::string(host) + "/feeds/worksheets/" + std::string(spreadsheetId) +
                           "/public/full");
}

} // namespace th::sheets
