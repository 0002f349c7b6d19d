/*
 * Runs the feed client against a loopback server and checks the parsed feeds, the errors and the
 * building of addresses. In the fixture-based tests a document is read, its {BASE} is replaced by
 * the server's address so that links inside it lead back to the server, and it is served at a
 * target. The query's result is then flattened to tuples, or its error is caught by ErrorOf. An
 * answer has to be set up before the query that fetches it. The last test runs worksheets and
 * cells queries together on a worker while it steps frames.
 */
#include "packages/sheets/SheetsService.h"

#include "engine/core/Task.h"

#include "EngineFixture.h"
#include "LoopbackServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <tuple>

namespace th::sheets {
namespace {

using test::LoopbackServer;

const std::string kAtomType = "application/atom+xml; charset=UTF-8";
const std::string kWorksheets = "/feeds/worksheets/SHEETID/public/full";
const std::string kPlayStoreCells = "/feeds/cells/SHEETID/ws1/public/full?from-row=1&tab=ws1";
// Built from kPlayStoreCells, so it has to stay below it: objects at namespace scope in one file
// are initialised in order.
const std::string kPlayStoreCellsPage2 = kPlayStoreCells + "&page=2&per-page=5";

// Replaces each occurrence from left to right. The search goes on after the inserted text, so a
// replacement that contains the searched text is not replaced again. from must not be empty: an
// empty text is found at any position and the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

class SheetsTest : public testing::Test {
protected:
    // A fixture document with {BASE} pointing at this test's server.
    std::string Fixture(const std::string& name) {
        // Found beside this source file through __FILE__, so the source tree has to be there when
        // the test runs. Binary mode keeps the bytes, line ends included, as they are on disk.
        std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "fixtures" / name, std::ios::binary);
        // EXPECT, not ASSERT: GoogleTest's ASSERT macros return without a value and do not compile
        // in a function that returns a string.
        EXPECT_TRUE(in) << "missing fixture " << name;
        std::stringstream text;
        text << in.rdbuf();
        return Replace(text.str(), "{BASE}", server.base());
    }
    void ServeFixture(const std::string& target, const std::string& name, const std::string& type = kAtomType,
                      int status = 200) {
        server.Serve(target, {status, type, Fixture(name), {}});
    }
    WorksheetsQuery Worksheets() { return WorksheetsQuery::ForSpreadsheet(server.base(), "SHEETID"); }

    // Runs `query` and returns the error it throws; fails the test if it does not throw.
    SheetsError ErrorOf(const std::function<void()>& query) {
        try {
            query();
        } catch (const SheetsError& e) {
            return e;
        }
        // The failure is recorded without stopping the test, so an error must still be returned;
        // its empty message then also fails the callers' checks of the text.
        ADD_FAILURE() << "the query did not fail";
        return SheetsError(SheetsErrorKind::Network, "");
    }

    LoopbackServer server;
    SheetsService service{"GameDesignData"};
};

using Sheet = std::tuple<std::string, std::string, uint32_t, uint32_t>;

std::vector<Sheet> Summary(const WorksheetsFeed& feed) {
    std::vector<Sheet> out;
    for (const WorksheetEntry& e : feed.entries())
        out.emplace_back(e.title(), e.cellsQuery().address(), e.rowCount(), e.colCount());
    return out;
}

TEST_F(SheetsTest, WorksheetsComeInTabOrderWithTitlesAndCellsLinksWhateverThePrefixes) {
    // Both documents must give the same result: the reader has to go by namespace, not by the
    // prefix a document happens to bind to it.
    for (const char* fixture : {"worksheets.xml", "worksheets-other-prefixes.xml"}) {
        SCOPED_TRACE(fixture);
        ServeFixture(kWorksheets, fixture);
        WorksheetsFeed feed = service.Query(Worksheets());
        EXPECT_EQ(feed.title(), "Game Design Data & Promo");
        EXPECT_EQ(feed.totalResults(), 3);
        const std::string base = server.base();
        EXPECT_EQ(Summary(feed),
                  (std::vector<Sheet>{
                      {"PlayStore", base + kPlayStoreCells, 1000, 26},
                      {"Levels \"Night\" \u2013 v2", base + "/feeds/cells/SHEETID/ws2/public/full", 50, 8},
                      {"Notes", base + "/feeds/cells/SHEETID/ws3/public/full", 100, 10},
                  }));
        EXPECT_EQ(server.LastHeader(kWorksheets, "User-Agent"), "GameDesignData");
    }
}

using Cell = std::tuple<uint32_t, uint32_t, std::string, std::string>;

std::vector<Cell> Summary(const CellsFeed& feed) {
    std::vector<Cell> out;
    for (const CellEntry& c : feed.entries())
        out.emplace_back(c.row(), c.column(), c.value(), c.title());
    return out;
}

TEST_F(SheetsTest, CellsComeFromEveryPageWithPositionsAndShownValues) {
    ServeFixture(kWorksheets, "worksheets.xml");
    ServeFixture(kPlayStoreCells, "cells-page1.xml");
    ServeFixture(kPlayStoreCellsPage2, "cells-page2.xml");

    WorksheetsFeed feed = service.Query(Worksheets());
    ASSERT_FALSE(feed.entries().empty());
    // Starts from the entry's own cells link and follows the link to page two, which gives one
    // feed with the cells of both pages.
    CellsFeed cells = feed.entries()[0].QueryCells();
    // The order is that of the documents, not sorted by position: C1 stands before B1 and A3
    // before A2. C3 keeps its place with an empty value, and AA10 is column 27, as AA follows Z,
    // the 26th.
    EXPECT_EQ(Summary(cells), (std::vector<Cell>{
                                  {1, 1, "Game Name", "A1"},
                                  {1, 3, "Poster URL", "C1"},
                                  {1, 2, "Game URL", "B1"},
                                  {3, 1, "Mud & Snow Rally", "A3"},
                                  {2, 1, "Quad Cargo", "A2"},
                                  {2, 2, "market://details?id=com.trailhaul.quadcargo&hl=en", "B2"},
                                  {2, 3, "https://img.example.com/posters/quad.png?w=512&h=256", "C2"},
                                  {3, 3, "", "C3"},
                                  {4, 1, "Caf\u00e9 Run", "A4"},
                                  {10, 27, "42", "AA10"},
                              }));
    // Not a count of the entries, of which there are ten above: the total is a figure of its own.
    EXPECT_EQ(cells.totalResults(), 9);
    EXPECT_EQ(server.Hits(kPlayStoreCells), 1);
    EXPECT_EQ(server.Hits(kPlayStoreCellsPage2), 1);
    EXPECT_EQ(server.LastHeader(kPlayStoreCellsPage2, "User-Agent"), "GameDesignData");
}

// The pretty-printed feed's indentation is not text of any element read, but a cell that holds
// only white space keeps it: it is a value, unlike a cell whose formula shows nothing.
TEST_F(SheetsTest, ACellOfOnlyWhiteSpaceKeepsItsValue) {
    const std::string target = "/feeds/cells/SHEETID/ws1/public/full";
    ServeFixture(target, "cells-whitespace.xml");
    CellsFeed cells = service.Query(CellsQuery(server.Url(target)));
    // A2 keeps its three spaces and A3 its space, tab and space, whereas B2 is an empty string; a
    // reader that trimmed values would make the three look alike.
    EXPECT_EQ(Summary(cells), (std::vector<Cell>{
                                  {1, 1, "Game Name", "A1"},
                                  {2, 1, "   ", "A2"},
                                  {2, 2, "", "B2"},
                                  {3, 1, " \t ", "A3"},
                              }));
    EXPECT_EQ(cells.totalResults(), 4);
}

TEST_F(SheetsTest, AnEmptyWorksheetsFeedIsNotAnError) {
    ServeFixture(kWorksheets, "worksheets-empty.xml");
    WorksheetsFeed feed = service.Query(Worksheets());
    EXPECT_TRUE(feed.entries().empty());
    EXPECT_EQ(feed.title(), "Untitled spreadsheet");
    EXPECT_EQ(feed.totalResults(), 0);
}

TEST_F(SheetsTest, WhatComesBackInsteadOfAFeedIsNamedInTheError) {
    struct Case {
        const char* name;
        std::function<void()> serve;
        SheetsErrorKind kind;
        std::vector<std::string> parts;
    };
    const std::string feed = "The worksheets feed at " + Worksheets().address();
    // The lambdas run one by one in the loop below and answer at kWorksheets, so a case counts on
    // its answer replacing the one before. With status 200 the body matters as well as the label:
    // the sign-in page is NotAFeed even when labelled as Atom. With status 400 the status decides,
    // and the same page gives an Http error.
    const Case cases[] = {
        {"sign-in page with status 200",
         [&] { ServeFixture(kWorksheets, "signin.html", "text/html; charset=utf-8"); },
         SheetsErrorKind::NotAFeed,
         {feed + " sent an HTML page (status 200, content type \"text/html; charset=utf-8\")",
          "published to the web"}},
        {"sign-in page labelled as a feed",
         [&] { ServeFixture(kWorksheets, "signin.html"); },
         SheetsErrorKind::NotAFeed,
         {"sent an HTML page (status 200, content type \"" + kAtomType + "\")"}},
        {"sign-in page after a redirect",
         [&] {
             // The client follows the redirect, so the error is about the page at its end, with
             // status 200, and not about the redirect's own status.
             server.Redirect(kWorksheets, "/accounts/signin?continue=feed");
             ServeFixture("/accounts/signin?continue=feed", "signin.html", "text/html");
         },
         SheetsErrorKind::NotAFeed,
         {"sent an HTML page (status 200"}},
        {"unknown spreadsheet",
         [&] { ServeFixture(kWorksheets, "bad-request.txt", "text/plain", 400); },
         SheetsErrorKind::Http,
         {feed + " answered HTTP/1.1 400 Bad Request: The spreadsheet at this URL could not be found."}},
        {"error page in HTML",
         [&] { ServeFixture(kWorksheets, "signin.html", "text/html", 400); },
         SheetsErrorKind::Http,
         {"answered HTTP/1.1 400 Bad Request (an HTML page)"}},
        {"no content",
         [&] {
             // 204 is a success status in HTTP, yet it brings no document, so it must end in an
             // Http error rather than an empty feed.
             server.Serve(kWorksheets, {204, "", "", {}});
         },
         SheetsErrorKind::Http,
         {"answered status 204 instead of 200"}},
        {"wrong content type",
         [&] { ServeFixture(kWorksheets, "worksheets.xml", "text/plain"); },
         SheetsErrorKind::NotAFeed,
         {feed + " sent content type \"text/plain\" instead of application/atom+xml"}},
        {"an entry, not a feed",
         [&] { ServeFixture(kWorksheets, "entry-root.xml"); },
         SheetsErrorKind::NotAFeed,
         {feed + " is not an Atom feed: its root element is {http://www.w3.org/2005/Atom}entry"}},
        {"rss",
         [&] { ServeFixture(kWorksheets, "rss-root.xml"); },
         SheetsErrorKind::NotAFeed,
         {"its root element is rss, not {http://www.w3.org/2005/Atom}feed"}},
        {"feed without the Atom namespace",
         [&] { ServeFixture(kWorksheets, "feed-without-namespace.xml"); },
         SheetsErrorKind::NotAFeed,
         {"its root element is feed, not"}},
        {"cut-off document",
         [&] { ServeFixture(kWorksheets, "truncated.xml"); },
         SheetsErrorKind::Format,
         {feed + " is not a valid feed: the XML is not well-formed"}},
        {"document type declaration, whose entity the parser would leave unexpanded",
         [&] { ServeFixture(kWorksheets, "worksheets-doctype.xml"); },
         SheetsErrorKind::Format,
         {feed + " is not a valid feed: it has a document type declaration (<!DOCTYPE ...>), which feeds do "
                 "not carry"}},
        {"worksheet without a cells link",
         [&] { ServeFixture(kWorksheets, "worksheets-no-cells-link.xml"); },
         SheetsErrorKind::Format,
         {"worksheet \"PlayStore\" has no cellsfeed link"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.serve();
        SheetsError error = ErrorOf([&] { service.Query(Worksheets()); });
        EXPECT_STREQ(SheetsErrorKindName(error.kind()), SheetsErrorKindName(c.kind));
        for (const std::string& part : c.parts)
            EXPECT_NE(std::string(error.what()).find(part), std::string::npos) << error.what();
    }
}

TEST_F(SheetsTest, NoAnswerIsANetworkErrorNamingTheFeed) {
    std::string address = "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + kWorksheets;
    SheetsError error = ErrorOf([&] { service.Query(WorksheetsQuery(address)); });
    EXPECT_EQ(error.kind(), SheetsErrorKind::Network);
    // rfind with position 0 matches only at the start, so the message must begin with this text;
    // what follows the colon is the reason for the failure and is left open.
    EXPECT_EQ(std::string(error.what()).rfind("Cannot read the worksheets feed at " + address + ": ", 0), 0u)
        << error.what();
}

TEST_F(SheetsTest, RowAndColumnMustBeDecimalNumbersFromOne) {
    struct Case {
        std::string position;
        std::string errorPart; // empty: accepted
    };
    // A position counts only if the whole attribute is digits and its value is at least 1 and fits
    // 32 bits: 4294967296 is 2^32, one too many, and would wrap to 0 in a uint32_t. Signs, spaces,
    // fractions and hex forms are refused too, though common number parsers take some of them. A
    // missing attribute reads as empty, but the message adds that it is missing.
    const Case cases[] = {
        {"row='1' col='2'", ""},
        {"col='2' row='12'", ""},
        {"row='1x' col='2'", "cell B1 has row \"1x\", not a decimal number from 1"},
        {"row='' col='2'", "has row \"\""},
        {"row='0' col='2'", "has row \"0\""},
        {"row='-1' col='2'", "has row \"-1\""},
        {"row='+1' col='2'", "has row \"+1\""},
        {"row=' 2' col='2'", "has row \" 2\""},
        {"row='1.0' col='2'", "has row \"1.0\""},
        {"row='0x1' col='2'", "has row \"0x1\""},
        {"row='4294967296' col='2'", "has row \"4294967296\""},
        {"row='1' col='B'", "cell B1 has col \"B\""},
        {"col='2'", "has row \"\", not a decimal number from 1 (the attribute is missing)"},
    };
    const std::string target = "/feeds/cells/SHEETID/ws1/public/full";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        server.Serve(
            target,
            {200, kAtomType, Replace(Fixture("cells-one-cell-template.xml"), "{POSITION}", c.position), {}});
        CellsQuery query(server.Url(target));
        if (c.errorPart.empty()) {
            CellsFeed feed = service.Query(query);
            ASSERT_EQ(feed.entries().size(), 1u);
            EXPECT_EQ(feed.entries()[0].column(), 2u);
            EXPECT_EQ(feed.entries()[0].value(), "Game URL");
        } else {
            SheetsError error = ErrorOf([&] { service.Query(query); });
            EXPECT_EQ(error.kind(), SheetsErrorKind::Format);
            EXPECT_NE(std::string(error.what()).find(c.errorPart), std::string::npos) << error.what();
        }
    }
}

TEST_F(SheetsTest, NextLinksEndAtThePageLimitOrWhenTheyLoop) {
    ServeFixture(kPlayStoreCells, "cells-page1.xml");
    ServeFixture(kPlayStoreCellsPage2, "cells-page2.xml");
    SheetsServiceSettings settings;
    // The cells feed has two pages, so the next link of the first already goes past a limit of 1;
    // the query must fail rather than return half the cells.
    settings.maxPages = 1;
    SheetsService onePage("GameDesignData", settings);
    SheetsError tooLong = ErrorOf([&] { onePage.Query(CellsQuery(server.Url(kPlayStoreCells))); });
    EXPECT_EQ(tooLong.kind(), SheetsErrorKind::Format);
    EXPECT_NE(std::string(tooLong.what()).find("has more pages than the limit of 1"), std::string::npos)
        << tooLong.what();

    // A second page whose next link leads back to the first.
    server.Serve(kPlayStoreCellsPage2,
                 {200, kAtomType, Replace(Fixture("cells-page2.xml"), "rel='previous'", "rel='next'"), {}});
    // Uses the fixture's service with its default limit; onePage would stop at its page limit and
    // not show the loop.
    SheetsError loop = ErrorOf([&] { service.Query(CellsQuery(server.Url(kPlayStoreCells))); });
    EXPECT_EQ(loop.kind(), SheetsErrorKind::Format);
    EXPECT_NE(std::string(loop.what()).find("its next links come back to " + server.Url(kPlayStoreCells)),
              std::string::npos)
        << loop.what();
}

TEST(WorksheetsQuery, AddressComesFromTheFeedHostAndSpreadsheetId) {
    struct Case {
        std::string host;
        std::string id;
        std::string expected; // empty: refused
    };
    const std::string id = "1AbC-dEf_0123456789abcdefghijklmnopqrstuvwxy";
    // A bare host gets https, a given scheme and port are kept, and a closing slash is dropped.
    // Refused are an empty host or id, a host with a path or user part, and an id with characters
    // that would change the path or start a query.
    const Case cases[] = {
        {"feeds.example.com", id, "https://feeds.example.com/feeds/worksheets/" + id + "/public/full"},
        {"feeds.example.com:8443", "x", "https://feeds.example.com:8443/feeds/worksheets/x/public/full"},
        {"https://feeds.example.com/", "x", "https://feeds.example.com/feeds/worksheets/x/public/full"},
        {"http://127.0.0.1:8080", "x", "http://127.0.0.1:8080/feeds/worksheets/x/public/full"},
        {"", "x", ""},
        {"feeds.example.com/other", "x", ""},
        {"user@feeds.example.com", "x", ""},
        {"feeds.example.com", "", ""},
        {"feeds.example.com", "x/../../admin", ""},
        {"feeds.example.com", "x?alt=json", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.host + " " + c.id);
        if (!c.expected.empty()) {
            EXPECT_EQ(WorksheetsQuery::ForSpreadsheet(c.host, c.id).address(), c.expected);
            continue;
        }
        // Written out since ErrorOf belongs to the fixture and this is a plain TEST. The call
        // alone has to throw: no query is sent.
        try {
            WorksheetsQuery::ForSpreadsheet(c.host, c.id);
            ADD_FAILURE() << "accepted";
        } catch (const SheetsError& e) {
            EXPECT_EQ(e.kind(), SheetsErrorKind::BadAddress);
        }
    }
}

class SheetsFromARoutine : public test::EngineTest {};

struct SyncOutcome {
    bool resumed = false;
    std::vector<std::string> titles;
    std::string error;
};

// Runs the worksheets query and a cells query per sheet in one background task, so the routine
// suspends once for the whole sync. Each string is a title, a colon and the sheet's number of
// cells, such as "Notes:0".
Routine Sync(std::string address, SyncOutcome* out) {
    auto task = RunInBackground([address] {
        SheetsService service("GameDesignData");
        std::vector<std::string> titles;
        for (const WorksheetEntry& sheet : service.Query(WorksheetsQuery(address)).entries())
            titles.push_back(sheet.title() + ":" + std::to_string(sheet.QueryCells().entries().size()));
        return titles;
    });
    co_await task;
    out->resumed = true;
    try {
        out->titles = task->Result();
    } catch (const SheetsError& e) {
        out->error = e.what();
    }
}

TEST_F(SheetsFromARoutine, AWorkerThreadRunsTheWholeSyncWhileFramesGoOn) {
    LoopbackServer feeds;
    // This class derives from EngineTest and so lacks SheetsTest's Fixture; the lambda fills in
    // the local server's address the same way.
    auto fixture = [&](const std::string& name) {
        std::ifstream in(std::filesystem::path(__FILE__).parent_path() / "fixtures" / name);
        std::stringstream text;
        text << in.rdbuf();
        return Replace(text.str(), "{BASE}", feeds.base());
    };
    feeds.Serve(kWorksheets, {200, kAtomType, fixture("worksheets.xml"), {}});
    feeds.Serve(kPlayStoreCells, {200, kAtomType, fixture("cells-page1.xml"), {}});
    feeds.Serve(kPlayStoreCellsPage2, {200, kAtomType, fixture("cells-page2.xml"), {}});
    // Page two of the cells is reused as a whole feed: it gives ws2 its 5 cells, while PlayStore
    // gets 10 from both pages, 5 and 5.
    feeds.Serve("/feeds/cells/SHEETID/ws2/public/full", {200, kAtomType, fixture("cells-page2.xml"), {}});
    // A feed without entries stands for a worksheet with no filled cells.
    feeds.Serve("/feeds/cells/SHEETID/ws3/public/full",
                {200, kAtomType, fixture("worksheets-empty.xml"), {}});

    SyncOutcome out;
    Spawn("Hub")->StartRoutine(Sync(feeds.Url(kWorksheets), &out));
    // The loop gives up after 20000 frames if the sync never finishes, at least 20 seconds with
    // the sleep, which also leaves the worker time to run.
    for (int frame = 0; frame < 20000 && !out.resumed; ++frame) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(out.resumed);
    EXPECT_EQ(out.error, "");
    EXPECT_EQ(out.titles,
              (std::vector<std::string>{"PlayStore:10", "Levels \"Night\" \u2013 v2:5", "Notes:0"}));
}

} // namespace
} // namespace th::sheets
