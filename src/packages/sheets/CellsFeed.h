#pragma once
// A worksheet's cells feed with every page followed: the filled cells in feed order, which is
// not necessarily row by row.

#include "packages/sheets/CellEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace th::sheets {

class CellsFeed {
public:
    CellsFeed(std::string address, std::vector<CellEntry> entries, int64_t totalResults = -1)
        : address_(std::move(address)), entries_(std::move(entries)), totalResults_(totalResults) {}

    const std::string& address() const { return address_; }
    // On a temporary feed (`service.Query(q).entries()`) the entries are moved out, so a
    // range-for over that expression never walks a destroyed feed.
    const std::vector<CellEntry>& entries() const& { return entries_; }
    std::vector<CellEntry> entries() && { return std::move(entries_); }
    // The first page's openSearch:totalResults (either OpenSearch version); -1 if absent.
    // Informational: entries() is what the pages held.
    int64_t totalResults() const { return totalResults_; }

private:
    std::string address_;
    std::vector<CellEntry> entries_;
    int64_t totalResults_;
};

} // namespace th::sheets
