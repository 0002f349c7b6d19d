#pragma once
// The address of one worksheet's cells feed, as its worksheet entry's cellsfeed link gave it.
// Run it with SheetsService::Query (or WorksheetEntry::QueryCells).

#include <string>

namespace th::sheets {

class CellsQuery {
public:
    explicit CellsQuery(std::string address) : address_(std::move(address)) {}
    const std::string& address() const { return address_; }

private:
    std::string address_;
};

} // namespace th::sheets
