/*
 * Holds one worksheet's details and runs its cells query on the service handed to the constructor,
 * so a caller can go from entry to cells without keeping the service.
 */
#include "packages/sheets/WorksheetEntry.h"

#include "packages/sheets/SheetsService.h"

#include <cassert>
#include <stdexcept>

namespace th::sheets {

WorksheetEntry::WorksheetEntry(std::string title, CellsQuery cellsQuery, uint32_t rowCount, uint32_t colCount,
                               std::shared_ptr<const SheetsService> service)
    : title_(std::move(title)), cellsQuery_(std::move(cellsQuery)), rowCount_(rowCount), colCount_(colCount),
      service_(std::move(service)) {}

CellsFeed WorksheetEntry::QueryCells() const {
    assert(service_ && "WorksheetEntry::QueryCells: this entry was built by hand and has no service; run its "
                       "cellsQuery() on a SheetsService instead");
    // With NDEBUG the assert is gone, and this throw keeps the null service from being
    // dereferenced.
    if (!service_) throw std::logic_error("WorksheetEntry::QueryCells on an entry without a service");
    return service_->Query(cellsQuery_);
}

} // namespace th::sheets
