#pragma once
// The client of the published-spreadsheet feeds (Atom XML over the engine's WebRequest):
//     SheetsService service("GameDesignData");
//     WorksheetsFeed feed = service.Query(WorksheetsQuery::ForSpreadsheet(host, id));
//     for (const WorksheetEntry& sheet : feed.entries())
//         for (const CellEntry& cell : sheet.QueryCells().entries()) Use(cell.row(), cell.column(),
//         cell.value());
//
// Every Query blocks until all pages of the feed have been read, so call it from a worker
// thread (RunInBackground), never from the frame. A failure throws SheetsError, whose message
// says which address and what came back; nothing is logged here, so the caller's one catch
// decides what the player's log shows. Results are plain values, safe to hand to the main
// thread. A service is cheap to copy and may be used from several threads at once.
//
// What counts as a feed: status 200, content type application/atom+xml, and a root element
// {http://www.w3.org/2005/Atom}feed. Elements are matched by namespace and local name, never by
// prefix. An HTML answer is reported as such and never parsed. rel='next' links are followed
// until there is none, up to maxPages pages.

#include "engine/net/WebRequest.h"
#include "packages/sheets/CellsFeed.h"
#include "packages/sheets/CellsQuery.h"
#include "packages/sheets/SheetsError.h"
#include "packages/sheets/WorksheetsFeed.h"
#include "packages/sheets/WorksheetsQuery.h"

#include <memory>
#include <string>

namespace th::sheets {

struct SheetsServiceSettings {
    // Pages of one feed read through next links before the query fails (Format).
    int maxPages = 100;
    // Limits of each page's request (timeouts, body size); the service adds its User-Agent.
    WebRequestSettings request;
};

class SheetsService {
public:
    // The application name goes out as the User-Agent of every request.
    explicit SheetsService(std::string applicationName, SheetsServiceSettings settings = {});

    const std::string& applicationName() const { return config_->applicationName; }

    WorksheetsFeed Query(const WorksheetsQuery& query) const;
    CellsFeed Query(const CellsQuery& query) const;

private:
    struct Config {
        std::string applicationName;
        SheetsServiceSettings settings;
    };
    std::shared_ptr<const Config> config_;
};

} // namespace th::sheets
