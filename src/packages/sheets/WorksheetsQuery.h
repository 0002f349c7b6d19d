#pragma once
// The address of a spreadsheet's worksheets feed. Build it from a full address, or from the
// feed host and spreadsheet id settings with ForSpreadsheet. Run it with SheetsService::Query.

#include <string>
#include <string_view>

namespace th::sheets {

class WorksheetsQuery {
public:
    explicit WorksheetsQuery(std::string address) : address_(std::move(address)) {}

    // "https://HOST/feeds/worksheets/{spreadsheetId}/public/full". feedHost is a host name,
    // optionally with a port ("feeds.example.com", "feeds.example.com:8443"), for https; or an
    // origin with its scheme and no path ("https://feeds.example.com", "http://127.0.0.1:8080"
    // for a local server; plain http elsewhere is refused when the query runs). The id is
    // letters, digits, '-' and '_'. Throws SheetsError (BadAddress) naming the bad part.
    static WorksheetsQuery ForSpreadsheet(std::string_view feedHost, std::string_view spreadsheetId);

    const std::string& address() const { return address_; }

private:
    std::string address_;
};

} // namespace th::sheets
