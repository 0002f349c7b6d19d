/*
 * Turns plain cell data into the two kinds of feed the game's sync reads and registers them on a
 * loopback server. The sync starts at the worksheets feed and follows its links to the cells
 * feeds; links and served pages both take their path from CellsPath, so they agree. The links
 * carry the server's full address, so the XML is only good for the server it was written for.
 */
#pragma once
// A published spreadsheet as the feed host serves it, on a loopback server: the worksheets
// feed at /feeds/worksheets/ID/public/full and one cells feed per worksheet, written as the
// live service wrote them (one line, single quotes, entities).

#include "CellData.h"
#include "LoopbackServer.h"

#include <string>
#include <vector>

namespace th::test {

constexpr const char* kAtomType = "application/atom+xml; charset=UTF-8";
// The feed paths are built from this id, so a test has to give the game the same one or its
// requests miss the served pages.
constexpr const char* kSpreadsheetId = "1PromoTestSheet_abcdefghijklmnopqrstuvwxyz012";

struct WorksheetData {
    std::string title;
    std::vector<CellData> cells;
};

// Works through the input once, character by character, so the ampersand of an entity just written
// is not escaped again: a&'b becomes a&amp;&#39;b. The single quote matters because the feeds put
// attribute values in single quotes.
inline std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += "&#39;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Leaves the feed element open: callers add their entries and the closing tag. The gs prefix
// declared here is what the gs:cell elements rely on.
inline std::string FeedStart(const std::string& title) {
    return "<?xml version='1.0' encoding='UTF-8'?><feed xmlns='http://www.w3.org/2005/Atom' "
           "xmlns:openSearch='http://a9.com/-/spec/opensearchrss/1.0/' "
           "xmlns:gs='http://schemas.google.com/spreadsheets/2006'><title type='text'>" +
           XmlEscaped(title) + "</title>";
}

inline std::string WorksheetsPath() { return std::string("/feeds/worksheets/") + kSpreadsheetId + "/public/full"; }
// Worksheets are numbered from 1 in tab order, so callers with an index from 0 add one.
inline std::string CellsPath(size_t number) {
    return std::string("/feeds/cells/") + kSpreadsheetId + "/" + std::to_string(number) + "/public/full";
}

// The value is escaped once and written in three places. A cell at row 2, column 3 gets the title
// C2, row='2' and col='3'.
inline std::string CellsFeedXml(const WorksheetData& sheet) {
    std::string xml = FeedStart(sheet.title);
    for (const CellData& cell : sheet.cells) {
        std::string value = XmlEscaped(cell.value);
        xml += "<entry><title type='text'>" + CellName(cell.row, cell.column) + "</title><content type='text'>" +
               value + "</content><gs:cell row='" + std::to_string(cell.row) + "' col='" +
               std::to_string(cell.column) + "' inputValue='" + value + "'>" + value + "</gs:cell></entry>";
    }
    return xml + "</feed>";
}

inline std::string WorksheetsFeedXml(const LoopbackServer& server, const std::vector<WorksheetData>& sheets) {
    std::string xml = FeedStart("Promo test spreadsheet");
    for (size_t i = 0; i < sheets.size(); ++i)
        xml += "<entry><title type='text'>" + XmlEscaped(sheets[i].title) +
               "</title><link rel='http://schemas.google.com/spreadsheets/2006#cellsfeed' "
               "type='application/atom+xml' href='" +
               server.Url(CellsPath(i + 1)) + "'/></entry>";
    return xml + "</feed>";
}

// Serves the spreadsheet kSpreadsheetId with these worksheets, in this tab order.
inline void PublishSpreadsheet(LoopbackServer& server, const std::vector<WorksheetData>& sheets) {
    server.Serve(WorksheetsPath(), {200, kAtomType, WorksheetsFeedXml(server, sheets), {}});
    for (size_t i = 0; i < sheets.size(); ++i)
        server.Serve(CellsPath(i + 1), {200, kAtomType, CellsFeedXml(sheets[i]), {}});
}

// A "PlayStore" worksheet with the three columns and one row per game {name, store, poster}.
inline WorksheetData PlayStore(const std::vector<std::vector<std::string>>& games) {
    WorksheetData sheet{"PlayStore", {{1, 1, "Game Name"}, {1, 2, "Game URL"}, {1, 3, "Poster URL"}}};
    for (uint32_t i = 0; i < games.size(); ++i)
        for (uint32_t c = 0; c < games[i].size(); ++c)
            if (!games[i][c].empty()) sheet.cells.push_back({i + 2, c + 1, games[i][c]});
    return sheet;
}

} // namespace th::test
