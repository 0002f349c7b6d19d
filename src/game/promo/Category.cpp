#include "game/promo/Category.h"

#include <utility>

namespace th {

// The base is built before `rows` takes the list over, so at() still sees it.
Category::Category(std::vector<Row> rows) : Row(rows.at(0)), rows(std::move(rows)) {}

} // namespace th
