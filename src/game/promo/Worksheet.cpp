/*
 * Builds one Sheet per worksheet and passes the finished map to the virtual Parse.
 */
#include "game/promo/Worksheet.h"

#include "engine/core/Format.h"

#include <stdexcept>

namespace th {

void Worksheet::Parse(const sheets::WorksheetsFeed& feed) {
    Sheets sheets;
    for (const sheets::WorksheetEntry& entry : feed.entries()) {
        auto sheet = std::make_unique<Sheet>(entry.title(), entry.QueryCells().entries());
        if (!sheets.emplace(entry.title(), std::move(sheet)).second)
            throw std::invalid_argument(Format("Two worksheets are titled '{0}'", entry.title()));
    }
    // The map is destroyed when this function returns, so an override must copy whatever it keeps.
    Parse(sheets);
}

void Worksheet::Parse(const Sheets&) {}

} // namespace th
