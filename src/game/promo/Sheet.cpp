/*
 * Turns a list of spreadsheet cells into a grid that is read by row index and column name. The
 * constructor measures the bounds of the cells, refuses an empty or oversized grid, then fills the
 * header map and the cell table in one pass and collects the non-empty rows in a second. Names go
 * through NormaliseColumnName both when the header is built and in GetCell, so the two sides are
 * compared in the same form. GetCategories works on the collected rows, so blank rows never reach
 * it.
 */
#include "game/promo/Sheet.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace th {

std::string NormaliseColumnName(std::string_view name) {
    std::string result;
    result.reserve(name.size());
    for (char c : name) {
        if (c == ' ') continue;
        // ASCII only, never the device's locale: one published sheet is read by every player,
        // and a locale's case rules would make it read differently from device to device (a
        // Turkish one lower-cases "I" to a dotless i, so "POSTER URL" would not find its
        // column). Other letters, multi-byte UTF-8 ones included, must match as written.
        result.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return result;
}

Sheet::Sheet(std::string title, const std::vector<sheets::CellEntry>& cellList) : title(std::move(title)) {
    // 64-bit bounds so feed numbers above the 32-bit signed range cannot wrap.
    int64_t minRow = std::numeric_limits<int32_t>::max();
    int64_t minColumn = std::numeric_limits<int32_t>::max();
    int64_t maxRow = 0;
    int64_t maxColumn = 0;
    for (const sheets::CellEntry& cell : cellList) {
        minRow = std::min<int64_t>(minRow, cell.row());
        minColumn = std::min<int64_t>(minColumn, cell.column());
        maxRow = std::max<int64_t>(maxRow, cell.row());
        maxColumn = std::max<int64_t>(maxColumn, cell.column());
    }
    // The header row is not counted, hence no + 1 here: cells in rows 3 to 5 and columns 2 to 4
    // give 2 rows by 3 columns. With no cells minRow stays above maxRow, so the result is negative
    // and the check below throws; a header alone gives 0 rows, which is accepted.
    const int64_t gridRows = maxRow - minRow;
    const int64_t gridColumns = maxColumn - minColumn + 1;
    if (gridRows < 0 || gridColumns <= 0) {
        throw std::length_error(Format("Worksheet '{0}' has no cells", this->title));
    }
    // Divided rather than multiplied: both sides may be near 2^32, whose product overflows.
    if (gridRows > kMaxGridCells / gridColumns) {
        // With 3 columns the quotient is 83333, so 83333 rows pass and 83334 throw.
        throw std::length_error(
            Format("Worksheet '{0}' is too large: {1} rows by {2} columns is more than {3} cells",
                   this->title, gridRows, gridColumns, kMaxGridCells));
    }
    rowCount = static_cast<int32_t>(gridRows);
    columnCount = static_cast<int32_t>(gridColumns);
    cells.assign(static_cast<size_t>(gridRows) * static_cast<size_t>(gridColumns), std::nullopt);
    validRows.assign(static_cast<size_t>(gridRows), false);

    for (const sheets::CellEntry& cell : cellList) {
        const auto column = static_cast<int32_t>(cell.column() - minColumn);
        if (cell.row() == minRow) {
            std::string name = NormaliseColumnName(cell.value());
            if (name.empty()) {
                Warning("Empty column name", cell.title());
            } else if (header.contains(name)) {
                // The first column keeps the name; the cells of the later one are stored, but
                // GetCell cannot reach them.
                Warning("Duplicate column name", cell.title());
            } else {
                header.emplace(std::move(name), column);
            }
            // The header has no grid row: the index computed below would be -1, which wraps to a
            // huge size_t.
            continue;
        }
        const auto gridRow = static_cast<size_t>(cell.row() - minRow - 1);
        cells[gridRow * static_cast<size_t>(columnCount) + static_cast<size_t>(column)] = cell.value();
        if (!cell.value().empty()) validRows[gridRow] = true;
    }

    // A Row gets its grid index, not its position in rows: if grid row 1 is blank, the second
    // entry has index 2.
    for (int32_t i = 0; i < rowCount; ++i) {
        if (validRows[static_cast<size_t>(i)]) rows.emplace_back(*this, i);
    }
}

std::optional<std::string> Sheet::GetCell(int32_t row, std::string_view columnName) const {
    if (row < 0 || row >= rowCount) {
        throw std::out_of_range(Format("Row {0} is outside sheet '{1}' of {2} rows", row, title, rowCount));
    }
    const std::string name = NormaliseColumnName(columnName);
    const auto found = header.find(name);
    if (found == header.end()) {
        Warning("No column " + name);
        return std::nullopt;
    }
    // A position that the list gave no cell for reads as nullopt, like an unknown column but
    // without the warning.
    return cells[static_cast<size_t>(row) * static_cast<size_t>(columnCount) +
                 static_cast<size_t>(found->second)];
}

std::vector<Category> Sheet::GetCategories(std::string_view column) const {
    std::vector<Category> result;
    std::vector<Row> run;
    for (const Row& row : rows) {
        // Column values "A", "", "B" give two categories, of two rows and one row.
        if (!row.ParseString(column).empty()) {
            if (!run.empty()) {
                result.emplace_back(std::move(run));
                // A moved-from vector has unspecified contents, so it is cleared before reuse.
                run.clear();
            }
            run.push_back(row);
        } else if (!run.empty()) {
            run.push_back(row);
        }
    }
    if (!run.empty()) result.emplace_back(std::move(run));
    return result;
}

void Sheet::Warning(std::string_view error) const {
    Log::Warning(Format("[{0}] {1}", title, error));
}

void Sheet::Warning(std::string_view error, std::string_view cell) const {
    Log::Warning(Format("[{0}] {1}: {2}", title, error, cell));
}

} // namespace th
