#pragma once
// Reads one page of a worksheets or cells feed (an Atom document already known to have come
// back as application/atom+xml) into plain values. Internal to the sheets package; the XML
// library stays inside FeedParser.cpp. Throws SheetsError: NotAFeed for another root element,
// Format for anything else wrong. `where` names the page in messages ("the cells feed at ...").

#include "packages/sheets/CellEntry.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace th::sheets {

struct WorksheetItem {
    std::string title;
    std::string cellsAddress;
    uint32_t rowCount = 0;
    uint32_t colCount = 0;
};

struct WorksheetsPage {
    std::string title;
    int64_t totalResults = -1;
    std::vector<WorksheetItem> entries;
    std::string next; // empty on the last page
};

struct CellsPage {
    int64_t totalResults = -1;
    std::vector<CellEntry> entries;
    std::string next;
};

WorksheetsPage ParseWorksheetsPage(std::string_view body, const std::string& where);
CellsPage ParseCellsPage(std::string_view body, const std::string& where);

} // namespace th::sheets
