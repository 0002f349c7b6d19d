#pragma once
// One worksheet (tab) of a spreadsheet, as the worksheets feed lists it.

#include "packages/sheets/CellsFeed.h"
#include "packages/sheets/CellsQuery.h"

#include <cstdint>
#include <memory>
#include <string>

namespace th::sheets {

class SheetsService;

class WorksheetEntry {
public:
    // `service` is what QueryCells runs on; entries that SheetsService::Query returns carry it.
    WorksheetEntry(std::string title, CellsQuery cellsQuery, uint32_t rowCount = 0, uint32_t colCount = 0,
                   std::shared_ptr<const SheetsService> service = nullptr);

    // The worksheet's name, from the entry's title.
    const std::string& title() const { return title_; }
    // The entry's cellsfeed link, as given.
    const CellsQuery& cellsQuery() const { return cellsQuery_; }
    // The sheet's size from gs:rowCount and gs:colCount (0 if absent); not how much is filled.
    uint32_t rowCount() const { return rowCount_; }
    uint32_t colCount() const { return colCount_; }

    // Runs cellsQuery() on the service this entry came from. Blocks on the network: worker
    // threads only. Throws SheetsError. Entries built by hand have no service: asserts.
    CellsFeed QueryCells() const;

private:
    std::string title_;
    CellsQuery cellsQuery_;
    uint32_t rowCount_;
    uint32_t colCount_;
    std::shared_ptr<const SheetsService> service_;
};

} // namespace th::sheets
