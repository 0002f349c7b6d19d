#pragma once
// A worksheet's filled cells as a dense table: the first filled row is the header, whose
// normalised names address columns; every row below with some non-empty cell is a Row.
// Rows and categories point into the sheet, so it can be neither copied nor moved.

#include "game/promo/Category.h"
#include "game/promo/Row.h"
#include "packages/sheets/CellEntry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace th {

// Lower case (ASCII letters only) with every U+0020 removed; tabs and other white space stay.
// Deliberately not the device's locale rules: see Sheet.cpp.
std::string NormaliseColumnName(std::string_view name);

class Sheet {
public:
    // The most grid cells (rows x columns, empty ones included) a sheet allocates. One stray
    // cell far below or to the right of the rest would otherwise ask for gigabytes.
    static constexpr int64_t kMaxGridCells = 250'000;

    // Throws std::length_error when `cellList` is empty (it gives no header and no grid) or when
    // its grid would hold more than kMaxGridCells cells.
    Sheet(std::string title, const std::vector<sheets::CellEntry>& cellList);
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    const std::string& Title() const { return title; }
    int32_t RowCount() const { return rowCount; }
    int32_t ColumnCount() const { return columnCount; }
    // Normalised name -> column index.
    const std::unordered_map<std::string, int32_t>& Header() const { return header; }

    // `row` is a grid index (std::out_of_range outside the grid); `columnName` is matched in
    // any case, with or without spaces. An unknown name logs a warning and reads as absent.
    std::optional<std::string> GetCell(int32_t row, std::string_view columnName) const;
    // Runs of rows, each starting at a row whose `column` is non-empty; earlier rows are dropped.
    std::vector<Category> GetCategories(std::string_view column) const;

    const std::vector<Row>& Rows() const { return rows; }
    std::vector<Row>::const_iterator begin() const { return rows.begin(); }
    std::vector<Row>::const_iterator end() const { return rows.end(); }

private:
    void Warning(std::string_view error) const;
    void Warning(std::string_view error, std::string_view cell) const;

    std::string title;
    std::unordered_map<std::string, int32_t> header;
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    // Row-major, rowCount * columnCount.
    std::vector<std::optional<std::string>> cells;
    std::vector<bool> validRows;
    std::vector<Row> rows;
};

} // namespace th
