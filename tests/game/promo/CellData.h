#pragma once
// Hand-written worksheet cells for the sheet and sync tests: position and value, titled in A1
// notation as the feed titles them.

#include "packages/sheets/CellEntry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace th::test {

struct CellData {
    uint32_t row;
    uint32_t column;
    std::string value;
};

// A1-style name, as the feed titles its cells.
inline std::string CellName(uint32_t row, uint32_t column) {
    std::string letters;
    for (uint32_t c = column; c > 0; c = (c - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    return letters + std::to_string(row);
}

inline std::vector<sheets::CellEntry> Cells(const std::vector<CellData>& data) {
    std::vector<sheets::CellEntry> cells;
    for (const CellData& s : data)
        cells.emplace_back(s.row, s.column, s.value, CellName(s.row, s.column));
    return cells;
}

} // namespace th::test
