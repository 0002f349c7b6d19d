// The sheet table model over hand-made cell lists: geometry, header names, typed readers and
// categories.

#include "game/promo/Sheet.h"

#include "CellData.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace th::test {
namespace {

// Reduces rows to their grid indices, in list order, so one comparison shows both which rows were
// kept and where each one sits in the grid.
std::vector<int32_t> Indices(const std::vector<Row>& rows) {
    std::vector<int32_t> result;
    for (const Row& row : rows)
        result.push_back(row.Index());
    return result;
}

// Header "Key" in A1 and "Value" in B1; row i + 2 holds values[i] under "Value" and a key, so
// every row is valid and grid row i is case i.
std::vector<sheets::CellEntry> ValueColumn(const std::vector<std::string>& values) {
    std::vector<CellData> data{{1, 1, "Key"}, {1, 2, "Value"}};
    for (uint32_t i = 0; i < values.size(); ++i) {
        // The key keeps a row in Rows() even when its value is "". In ParseInt's table "" is case
        // 5, on sheet row 7; without the key that row would be dropped and Rows()[5] would hold "4
        // 2" instead.
        data.push_back({i + 2, 1, "k"});
        data.push_back({i + 2, 2, values[i]});
    }
    return Cells(data);
}

TEST(SheetTest, HeaderOnlyHasHeaderButNoRows) {
    LogCapture log;
    Sheet sheet("PlayStore", Cells({{1, 1, "Game Name"}, {1, 2, "Game URL"}}));
    EXPECT_EQ(sheet.Title(), "PlayStore");
    EXPECT_EQ(sheet.RowCount(), 0);
    EXPECT_EQ(sheet.ColumnCount(), 2);
    EXPECT_TRUE(sheet.Rows().empty());
    EXPECT_TRUE(sheet.GetCategories("Game Name").empty());
    // Header keys are the normalized names, lower case and without spaces, and the values are
    // column indices counted from 0.
    EXPECT_EQ(sheet.Header(), (std::unordered_map<std::string, int32_t>{{"gamename", 0}, {"gameurl", 1}}));
    // Asking a sheet without rows for the categories of a column it does have is an ordinary empty
    // result, not a warning.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(SheetTest, HeaderOnRowThreeFromColumnC) {
    // The grid is anchored at the header, not at A1: row 3 is the header, so sheet rows 4 and 5
    // are grid rows 0 and 1, and columns C and D are 0 and 1. C5 and D4 are left out of the list
    // on purpose.
    Sheet sheet("S", Cells({{3, 3, "Name"}, {3, 4, "Count"}, {4, 3, "first"}, {5, 4, "5"}}));
    EXPECT_EQ(sheet.RowCount(), 2);
    EXPECT_EQ(sheet.ColumnCount(), 2);
    EXPECT_EQ(sheet.GetCell(0, "Name"), "first");
    EXPECT_EQ(sheet.GetCell(0, "Count"), std::nullopt);
    EXPECT_EQ(sheet.GetCell(1, "Name"), std::nullopt);
    ASSERT_EQ(Indices(sheet.Rows()), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(sheet.Rows()[1].ParseInt("Count", -1), 5);
    // A row index outside 0 to RowCount() - 1 throws, while a cell that is simply not in the list
    // gives nullopt. Callers can tell a wrong index from a gap in the data.
    EXPECT_THROW(sheet.GetCell(2, "Name"), std::out_of_range);
    EXPECT_THROW(sheet.GetCell(-1, "Name"), std::out_of_range);
}

TEST(SheetTest, DataCellLeftOfHeaderShiftsColumnIndices) {
    // The left edge is the smallest column of any cell, not of the header alone. B2 makes column B
    // index 0, so the header in C1 gets index 1 and the width is C - B + 1 = 2. Lookups by name
    // still land on the right cell.
    Sheet sheet("S", Cells({{1, 3, "Name"}, {2, 2, "left"}, {2, 3, "x"}}));
    EXPECT_EQ(sheet.Header().at("name"), 1);
    EXPECT_EQ(sheet.ColumnCount(), 2);
    EXPECT_EQ(sheet.GetCell(0, "Name"), "x");
}

TEST(SheetTest, ColumnNamesMatchInAnyCaseAndWithoutSpaces) {
    // Normalizing drops spaces but keeps tabs, so the second header is stored as "game<tab>url".
    // That is why "Game URL", which becomes "gameurl", does not find it.
    Sheet sheet("S", Cells({{1, 1, "Game Name"},
                            {1, 2, "Game\tURL"},
                            {1, 3, "\u00c9quipe"},
                            {2, 1, "a"},
                            {2, 2, "b"},
                            {2, 3, "c"}}));
    // Case is folded for ASCII letters only, whatever the device's language.
    const std::vector<std::tuple<std::string, std::optional<std::string>>> cases{
        {"Game Name", "a"},         {"GAME NAME", "a"},
        {"game name", "a"},         {"GameName", "a"},
        {" g a m e N A M E ", "a"}, {"Game\tURL", "b"},
        {"GAME\turl", "b"},         {"Game URL", std::nullopt},
        {"GameURL", std::nullopt},  {"Game\tName", std::nullopt},
        {"\u00c9QUIPE", "c"},       {"\u00e9quipe", std::nullopt},
    };
    for (const auto& [name, expected] : cases) {
        // A fresh capture for each lookup lets the count below mean exactly this call: no warning
        // for a name that is found, one for a name that is not.
        LogCapture log;
        EXPECT_EQ(sheet.GetCell(0, name), expected) << name;
        EXPECT_EQ(log.Count(LogLevel::Warning), expected ? 0 : 1) << name;
    }
    LogCapture log;
    sheet.GetCell(0, "Game URL");
    // The warning carries the sheet title and the normalized name, not the text the caller passed.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[S] No column gameurl"));
}

TEST(SheetTest, FirstHeaderCellInListOrderKeepsARepeatedName) {
    // The capture has to exist before the sheet, because both header warnings are logged while the
    // sheet is being built.
    LogCapture log;
    // B1 is listed before A1, so B keeps the name.
    Sheet sheet("Games",
                Cells({{1, 2, "NAME"}, {1, 1, "Na me"}, {1, 3, " "}, {2, 1, "a"}, {2, 2, "b"}, {2, 3, "c"}}));
    // "NAME" and "Na me" both normalize to "name", and " " normalizes to nothing. A1 loses its
    // name but still sets the left edge, so column B has index 1, not 0.
    EXPECT_EQ(sheet.Header(), (std::unordered_map<std::string, int32_t>{{"name", 1}}));
    EXPECT_EQ(sheet.GetCell(0, "name"), "b");
    std::vector<std::string> warnings;
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Warning) warnings.push_back(line.text);
    }
    EXPECT_EQ(warnings, (std::vector<std::string>{"[Games] Duplicate column name: A1",
                                                  "[Games] Empty column name: C1"}));
}

TEST(SheetTest, ValidRowsKeepTheirGridIndex) {
    // Row 3 is filled only under the headerless column B; row 4 has only empty cells; row 5
    // has no cells at all.
    Sheet sheet("S",
                Cells({{1, 1, "Name"}, {2, 1, "x"}, {3, 2, "only"}, {4, 1, ""}, {4, 2, ""}, {6, 1, "y"}}));
    // Rows are counted from the one below the header to the last one with a cell, gaps included:
    // sheet rows 2 to 6 make 5.
    EXPECT_EQ(sheet.RowCount(), 5);
    // A row is valid when at least one of its cells has text, whether or not that column has a
    // header. Sheet rows 2, 3 and 6 qualify and keep grid indices 0, 1 and 4.
    EXPECT_EQ(Indices(sheet.Rows()), (std::vector<int32_t>{0, 1, 4}));
    // GetCell tells a cell listed with empty text, which gives "", from one that is not listed,
    // which gives nullopt. ParseString below reads the second kind as "" too.
    EXPECT_EQ(sheet.GetCell(2, "Name"), "");
    EXPECT_EQ(sheet.GetCell(3, "Name"), std::nullopt);
    EXPECT_EQ(sheet.Rows()[1].ParseString("Name"), "");
    // Rows() is indexed by position among the valid rows, while GetCell takes the grid index:
    // Rows()[2] is grid row 4, sheet row 6.
    EXPECT_EQ(sheet.Rows()[2].ParseString("Name"), "y");
}

TEST(SheetTest, NoCellsFailsConstruction) {
    // With no cells there is no header row and no extent to build a grid from.
    EXPECT_THROW(Sheet("Empty", {}), std::length_error);
}

// One stray cell far from the rest must fail construction instead of allocating its grid.
TEST(SheetTest, AGridOverTheCellLimitFailsConstruction) {
    const uint32_t farRow = Sheet::kMaxGridCells / 2 + 2; // 2 columns x (farRow - 1) rows: just over
    // The header row does not count towards the limit. With the last cell on row farRow - 1 there
    // are kMaxGridCells / 2 data rows of 2 columns, which still fits; one row more does not.
    EXPECT_NO_THROW(Sheet("Edge", Cells({{1, 1, "A"}, {1, 2, "B"}, {farRow - 1, 2, "last"}})));
    // The second list spans 69999 data rows by 70000 columns, 4,899,930,000 cells. Held in 32 bits
    // that product would wrap to 604,962,704, so the size has to be worked out in a wider type.
    // The third puts both coordinates at the top of uint32_t.
    const std::vector<std::vector<CellData>> tooLarge{
        {{1, 1, "A"}, {1, 2, "B"}, {farRow, 2, "far"}},
        {{1, 1, "A"}, {70000, 70000, "far"}},
        {{1, 1, "A"}, {4294967295u, 4294967295u, "corner"}},
    };
    for (const std::vector<CellData>& cells : tooLarge) {
        try {
            Sheet sheet("Big", Cells(cells));
            // Reached only when the constructor returns. An exception of another type passes the
            // handler below and fails the test as well.
            ADD_FAILURE() << "built a sheet of " << sheet.RowCount() << " x " << sheet.ColumnCount();
        } catch (const std::length_error& e) {
            EXPECT_NE(std::string(e.what()).find("Worksheet 'Big' is too large"), std::string::npos)
                << e.what();
        }
    }
}

TEST(RowTest, ParseInt) {
    // Whitespace around the number and a single sign are accepted. Text that is present but not a
    // whole int32_t reads as 0, and a number out of range is not clamped: 2147483648 gives 0, not
    // 2147483647. The smallest value is written as a subtraction because 2147483648 does not fit
    // an int literal.
    const std::vector<std::tuple<std::string, int32_t>> cases{
        {"42", 42},         {" -7 ", -7},
        {"+5", 5},          {"\t8\n", 8},
        {"abc", 0},         {"", 0},
        {"4 2", 0},         {"1,000", 0},
        {"+-3", 0},         {"2147483647", 2147483647},
        {"2147483648", 0},  {"-2147483648", -2147483647 - 1},
        {"-2147483649", 0}, {"99999999999999999999", 0},
    };
    std::vector<std::string> values;
    for (const auto& c : cases)
        values.push_back(std::get<0>(c));
    Sheet sheet("S", ValueColumn(values));
    for (size_t i = 0; i < cases.size(); ++i) {
        // The fallback 99 is no expected result in the table, so a present but unreadable cell
        // that wrongly took the fallback would show.
        EXPECT_EQ(sheet.Rows()[i].ParseInt("Value", 99), std::get<1>(cases[i])) << std::get<0>(cases[i]);
    }
    LogCapture log;
    // An unknown column does give the fallback, together with a warning, unlike unreadable text.
    EXPECT_EQ(sheet.Rows()[0].ParseInt("Missing", 99), 99);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[S] No column missing"));
}

TEST(RowTest, AbsentCellGivesTheAbsentResults) {
    LogCapture log;
    // B2 is not listed, but its column has a header and A2 keeps the row valid. This is the
    // ordinary gap in a sheet, so none of the readers may warn.
    Sheet sheet("S", Cells({{1, 1, "Key"}, {1, 2, "Value"}, {2, 1, "k"}}));
    const Row& row = sheet.Rows().at(0);
    EXPECT_EQ(row.ParseString("Value"), "");
    EXPECT_EQ(row.ParseInt("Value", 7), 7);
    EXPECT_EQ(row.ParseFloat("Value", 2.5f), 2.5f);
    EXPECT_FALSE(row.ParseBool("Value"));
    // An absent cell gives no pieces at all, while a cell holding "" gives one empty piece, as the
    // ParseSequence cases show.
    EXPECT_TRUE(row.ParseSequence("Value", [](const std::string& s) { return s; }).empty());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(RowTest, ParseFloat) {
    // Commas before the decimal point are dropped without checking the group size, so "1,5" reads
    // as 15, while one after the point makes the text unreadable. ParseInt takes no commas at all.
    // Words such as "inf" count as unreadable and give 0.
    const std::vector<std::tuple<std::string, float>> cases{
        {"1.5", 1.5f}, {" -2e3 ", -2000.0f}, {"+.25", 0.25f}, {"1,234.5", 1234.5f}, {"abc", 0.0f},
        {"", 0.0f},    {"1.5x", 0.0f},       {"inf", 0.0f},   {"1.2,3", 0.0f},      {"1,5", 15.0f},
    };
    std::vector<std::string> values;
    for (const auto& c : cases)
        values.push_back(std::get<0>(c));
    Sheet sheet("S", ValueColumn(values));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(sheet.Rows()[i].ParseFloat("Value", 9.0f), std::get<1>(cases[i])) << std::get<0>(cases[i]);
    }
}

TEST(RowTest, ParseBool) {
    // The whole trimmed text must be one of the accepted words, in any letter case. Numbers are
    // not treated as truth values: "1" is true but "2" is false.
    const std::vector<std::tuple<std::string, bool>> cases{
        {" Yes ", true},       {"TRUE", true}, {"y", true},  {"1", true},
        {"\ttrue\n", true},    {"no", false},  {"2", false}, {"", false},
        {"yes please", false}, {"t", false},   {"0", false},
    };
    std::vector<std::string> values;
    for (const auto& c : cases)
        values.push_back(std::get<0>(c));
    Sheet sheet("S", ValueColumn(values));
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(sheet.Rows()[i].ParseBool("Value"), std::get<1>(cases[i])) << std::get<0>(cases[i]);
    }
}

TEST(RowTest, ParseSequenceHandsEveryPieceToConvertInOrder) {
    struct Case {
        std::string text;
        // When this is nullopt the call below leaves the argument out, so the default separators
        // are what gets tested. An empty string is a different case: it means no splitting.
        std::optional<std::string> separators;
        std::vector<std::string> pieces;
    };
    // Spaces are removed from the text, tabs are not, and each character of the separator string
    // splits on its own. Empty pieces are kept, so n separators give n + 1 pieces: "1, 2,,3" has
    // three commas and gives "1", "2", "" and "3".
    const std::vector<Case> cases{
        {"1, 2,,3", std::nullopt, {"1", "2", "", "3"}},
        {"", std::nullopt, {""}},
        {",", std::nullopt, {"", ""}},
        {"a;b c", ";", {"a", "bc"}},
        {"a;b,c", ",", {"a;b", "c"}},
        {"a;b,c|d", ";,", {"a", "b", "c|d"}},
        {"a, b;c", "", {"a,b;c"}},
        {"a\t,b", std::nullopt, {"a\t", "b"}},
    };
    std::vector<std::string> values;
    for (const Case& c : cases)
        values.push_back(c.text);
    Sheet sheet("S", ValueColumn(values));
    for (size_t i = 0; i < cases.size(); ++i) {
        std::vector<std::string> seen;
        // Records each piece as it arrives, which proves the order of the calls; the returned
        // length only makes the result a vector of another type.
        auto convert = [&seen](const std::string& piece) {
            seen.push_back(piece);
            return static_cast<int>(piece.size());
        };
        const Row& row = sheet.Rows()[i];
        const std::vector<int> result = cases[i].separators
                                            ? row.ParseSequence("Value", convert, *cases[i].separators)
                                            : row.ParseSequence("Value", convert);
        EXPECT_EQ(seen, cases[i].pieces) << cases[i].text;
        EXPECT_EQ(result.size(), cases[i].pieces.size()) << cases[i].text;
    }
    const std::vector<int32_t> numbers = sheet.Rows()[0].ParseSequence(
        "Value", [](const std::string& piece) { return std::stoi("0" + piece); });
    EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 0, 3}));
}

TEST(CategoryTest, RunsStartAtFilledKeys) {
    // Sheet rows 2 to 7: keys "", A, "", B, "", "", each row filled under "Note".
    const std::vector<std::string> keys{"", "A", "", "B", "", ""};
    std::vector<CellData> data{{1, 1, "Game Name"}, {1, 2, "Note"}};
    for (uint32_t i = 0; i < keys.size(); ++i) {
        data.push_back({i + 2, 1, keys[i]});
        // The note keeps rows with an empty key valid. Without it they would drop out of Rows()
        // and could not belong to a category.
        data.push_back({i + 2, 2, "note" + std::to_string(i + 2)});
    }
    Sheet sheet("S", Cells(data));
    const std::vector<Category> categories = sheet.GetCategories("GAME NAME");
    // Grid row 0 comes before the first filled key and so belongs to no category. "A" at grid row
    // 1 runs until "B" at grid row 3, and "B" runs to the end of the sheet.
    ASSERT_EQ(categories.size(), 2u);
    EXPECT_EQ(categories[0].Index(), 1);
    EXPECT_EQ(Indices(categories[0].Rows()), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(categories[0].ParseString("Game Name"), "A");
    // A category's own readers read its first row: grid row 1 is sheet row 3, hence "note3".
    EXPECT_EQ(categories[0].ParseString("Note"), "note3");
    EXPECT_EQ(categories[1].Index(), 3);
    EXPECT_EQ(Indices(categories[1].Rows()), (std::vector<int32_t>{3, 4, 5}));
    EXPECT_EQ(categories[1].ParseString("Note"), "note5");
    std::vector<std::string> notes;
    for (const Row& row : categories[1])
        notes.push_back(row.ParseString("Note"));
    EXPECT_EQ(notes, (std::vector<std::string>{"note5", "note6", "note7"}));

    LogCapture log;
    EXPECT_TRUE(sheet.GetCategories("Missing").empty());
    // The key column is looked up once for each of the six rows, so an unknown name warns six
    // times, not once.
    EXPECT_EQ(log.Count(LogLevel::Warning), 6);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[S] No column missing"));
}

TEST(CategoryTest, KeepsItsOwnRowListAndNeedsOneRow) {
    Sheet sheet("S", Cells({{1, 1, "K"}, {2, 1, "a"}, {3, 1, "b"}}));
    std::vector<Row> rows = sheet.Rows();
    const Category category(rows);
    // Emptying the source list shows that the category holds its own copy of the rows.
    rows.clear();
    EXPECT_EQ(Indices(category.Rows()), (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(category.ParseString("K"), "a");
    // Index() and the readers work on the first row, so an empty list is refused at construction.
    EXPECT_THROW(Category(std::vector<Row>{}), std::out_of_range);
}

} // namespace
} // namespace th::test
