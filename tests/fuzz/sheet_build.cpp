// A Sheet built from any cell list, then read through every header name and row the way the
// game list reads it. Building either gives a sheet or throws std::length_error. Input: cells
// one after another, each a 4-byte little-endian row, a 4-byte column (whole 32-bit numbers,
// as the feed parser lets through), a length byte and that many bytes of value.

#include "engine/core/Log.h"
#include "game/promo/Sheet.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    th::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto number = [&](size_t at) {
        return uint32_t(data[at]) | uint32_t(data[at + 1]) << 8 | uint32_t(data[at + 2]) << 16 |
               uint32_t(data[at + 3]) << 24;
    };
    std::vector<th::sheets::CellEntry> cells;
    for (size_t at = 0; at + 9 <= size;) {
        uint32_t row = number(at);
        uint32_t column = number(at + 4);
        size_t length = std::min<size_t>(data[at + 8], size - at - 9);
        std::string value(reinterpret_cast<const char*>(data) + at + 9, length);
        at += 9 + length;
        cells.emplace_back(row, column, std::move(value),
                           "R" + std::to_string(row) + "C" + std::to_string(column));
    }
    try {
        th::Sheet sheet("Fuzz", cells);
        for (const auto& [name, index] : sheet.Header()) {
            for (const th::Row& row : sheet) {
                row.ParseString(name);
                row.ParseInt(name, -1);
                row.ParseFloat(name, -1);
                row.ParseBool(name);
                row.ParseSequence(
                    name, [](const std::string& piece) { return piece.size(); }, ",;");
            }
            for (const th::Category& category : sheet.GetCategories(name))
                for (const th::Row& row : category)
                    sheet.GetCell(row.Index(), name);
        }
    } catch (const std::length_error&) {
    }
    return 0;
}
