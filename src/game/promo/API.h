#pragma once
// The spreadsheet sync: reads the published spreadsheet's worksheets feed and hands it to a
// Worksheet to fill. Blocks on the network for the whole exchange (one worksheets feed, one
// cells feed per worksheet), so it runs on a worker thread, never in the frame.

#include "game/promo/Worksheet.h"

#include <string_view>

namespace th {

class API {
public:
    // The application name the feed client is opened with.
    static constexpr const char* ServiceName = "GameDesignData";

    // Fills `worksheet` from the spreadsheet `worksheet.spreadsheetId` on `feedHost` (the feed
    // host setting; its feed is at /feeds/worksheets/{id}/public/full). Never throws: every
    // failure is one information line "Failed to sync with google data: " and its reason, and
    // leaves the worksheet as the failure left it. Touches nothing but `worksheet` and the log,
    // so any thread may run it.
    static void Sync(Worksheet& worksheet, std::string_view feedHost);
};

} // namespace th
