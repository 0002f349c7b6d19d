#pragma once
// The base of the data objects a spreadsheet sync fills: Parse(feed) reads every worksheet of
// the feed into a Sheet, keyed by title, and hands the map to the derived class.

#include "game/promo/Sheet.h"
#include "packages/sheets/WorksheetsFeed.h"

#include <map>
#include <memory>
#include <string>

namespace th {

class Worksheet {
public:
    using Sheets = std::map<std::string, std::unique_ptr<Sheet>, std::less<>>;

    // The id of the published spreadsheet to read (a setting).
    explicit Worksheet(std::string spreadsheetId) : spreadsheetId(std::move(spreadsheetId)) {}
    virtual ~Worksheet() = default;

    // Reads every worksheet's cells (blocking network reads), then calls Parse(sheets). Throws
    // what the feed client or the sheet building throws, and std::invalid_argument when two
    // worksheets share a title.
    void Parse(const sheets::WorksheetsFeed& feed);

    std::string spreadsheetId;

protected:
    Worksheet(const Worksheet&) = default;
    Worksheet& operator=(const Worksheet&) = default;

    // Receives the sheets of a sync; the base class uses none of them.
    virtual void Parse(const Sheets& sheets);
};

} // namespace th
