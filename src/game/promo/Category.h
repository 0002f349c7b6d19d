#pragma once
// A run of rows that begins at a row whose key column is filled. The Row part is the key row,
// so the typed readers read the key row's cells.

#include "game/promo/Row.h"

#include <vector>

namespace th {

class Category : public Row {
public:
    // Throws std::out_of_range when `rows` is empty; the key row is rows[0].
    explicit Category(std::vector<Row> rows);

    const std::vector<Row>& Rows() const { return rows; }
    std::vector<Row>::const_iterator begin() const { return rows.begin(); }
    std::vector<Row>::const_iterator end() const { return rows.end(); }

private:
    std::vector<Row> rows;
};

} // namespace th
