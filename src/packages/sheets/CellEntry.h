#pragma once
// One filled cell of a worksheet, as its cells feed lists it. Empty cells are not listed; a
// formula cell that shows nothing is listed with an empty value.

#include <cstdint>
#include <string>

namespace th::sheets {

class CellEntry {
public:
    CellEntry(uint32_t row, uint32_t column, std::string value, std::string title)
        : row_(row), column_(column), value_(std::move(value)), title_(std::move(title)) {}

    // 1-based sheet position, from the gs:cell attributes (never from the title).
    uint32_t row() const { return row_; }
    uint32_t column() const { return column_; }
    // What the cell shows: the text of gs:cell, entities decoded. Never the typed input or
    // formula.
    const std::string& value() const { return value_; }
    // The cell's name in A1 notation ("C3"), from the entry's title.
    const std::string& title() const { return title_; }

private:
    uint32_t row_;
    uint32_t column_;
    std::string value_;
    std::string title_;
};

} // namespace th::sheets
