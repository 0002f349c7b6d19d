/*
 * Opens a feed client with tight limits, queries the worksheets feed and lets the worksheet parse
 * it. All three steps sit in one try block, so their exceptions end in the same log line.
 */
#include "game/promo/API.h"

#include "engine/core/Log.h"
#include "packages/sheets/SheetsService.h"

#include <exception>
#include <stdexcept>

namespace th {
namespace {

// Small feeds over a phone's network: a stalled host gives up rather than keep the sync going.
sheets::SheetsServiceSettings FeedLimits() {
    sheets::SheetsServiceSettings settings;
    settings.maxPages = 20;
    settings.request.connectTimeoutSeconds = 10;
    settings.request.totalTimeoutSeconds = 20;
    settings.request.maxBodyBytes = size_t(2) << 20;
    return settings;
}

} // namespace

void API::Sync(Worksheet& worksheet, std::string_view feedHost) {
    try {
        sheets::SheetsService service(ServiceName, FeedLimits());
        const sheets::WorksheetsFeed feed =
            service.Query(sheets::WorksheetsQuery::ForSpreadsheet(feedHost, worksheet.spreadsheetId));
        // A feed without entries is turned into an exception, so it is logged like a network
        // failure and Parse is not reached.
        if (feed.entries().empty())
            throw std::runtime_error("Please check if spreadsheet is published to web and its ID is OK");
        worksheet.Parse(feed);
    } catch (const std::exception& e) {
        Log::Info(std::string("Failed to sync with google data: ") + e.what());
    }
}

} // namespace th
