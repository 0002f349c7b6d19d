#pragma once
// A spreadsheet's worksheets feed with every page followed: one entry per worksheet, in tab
// order. A published spreadsheet with no worksheets gives an empty list, not an error; the
// caller decides what that means.

#include "packages/sheets/WorksheetEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace th::sheets {

class WorksheetsFeed {
public:
    WorksheetsFeed(std::string address, std::string title, std::vector<WorksheetEntry> entries,
                   int64_t totalResults = -1)
        : address_(std::move(address)), title_(std::move(title)), entries_(std::move(entries)),
          totalResults_(totalResults) {}

    const std::string& address() const { return address_; }
    // The spreadsheet's title.
    const std::string& title() const { return title_; }
    // On a temporary feed (`service.Query(q).entries()`) the entries are moved out, so a
    // range-for over that expression never walks a destroyed feed.
    const std::vector<WorksheetEntry>& entries() const& { return entries_; }
    std::vector<WorksheetEntry> entries() && { return std::move(entries_); }
    // The first page's openSearch:totalResults (either OpenSearch version); -1 if absent.
    int64_t totalResults() const { return totalResults_; }

private:
    std::string address_;
    std::string title_;
    std::vector<WorksheetEntry> entries_;
    int64_t totalResults_;
};

} // namespace th::sheets
