// The spreadsheet sync and the game list, against a loopback feed host over real HTTP.

#include "game/promo/API.h"
#include "game/promo/GameURL.h"

#include "PublishedSpreadsheet.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace th::test {
namespace {

// Passed to the list as this game's own address, which a sync takes out of the games it offers.
constexpr const char* kOwnPage = "market://details?id=com.trailhaul.quadcargo";
constexpr const char* kFailed = "Failed to sync with google data: ";

using Lists = std::vector<std::vector<std::string>>;

// Each test publishes worksheets on the loopback server, syncs, and then reads the three parallel
// lists and the captured log. The list lives through a whole test, so a second sync shows what
// happens to games that are already there.
class SyncTest : public ::testing::Test {
protected:
    GameURL list{kSpreadsheetId, kOwnPage};
    LoopbackServer server;
    LogCapture log;

    void Sync() { API::Sync(list, server.base()); }
    // Copies all three lists so that one comparison also catches them getting out of step.
    Lists Games() const { return {list.gameName, list.gameURL, list.gameImageURL}; }
    // The lines that start with "Failed to sync with google data: ".
    std::vector<std::string> Failures() const {
        std::vector<std::string> lines;
        for (const LogLine& line : log.Lines())
            if (line.text.starts_with(kFailed)) {
                // Checked here so that each test that asks for the failures also holds them to
                // Info level.
                EXPECT_EQ(line.level, LogLevel::Info);
                lines.push_back(line.text);
            }
        return lines;
    }
    // A list filled by an earlier good sync.
    void FillWithOneGame() {
        PublishSpreadsheet(server, {PlayStore({{"Old", "market://old", "https://img/old.png"}})});
        Sync();
        ASSERT_EQ(list.gameName, std::vector<std::string>{"Old"});
        // Drops the lines of the preparing sync, so Failures() reports only what the test does
        // next.
        log.Clear();
    }
};

TEST_F(SyncTest, ReadsTheThreeColumnsAndRowsWithoutANameAddNothing) {
    // PlayStore is found by its title, not by its position, so another worksheet may come before
    // it.
    PublishSpreadsheet(server, {WorksheetData{"Notes", {{1, 1, "Anything"}}},
                                PlayStore({{"", "market://orphan", "https://img/orphan.png"},
                                           {"Canyon", "market://canyon", "https://img/canyon.png"},
                                           {"", "market://below", "https://img/below.png"},
                                           {"Snow", "market://snow", ""}})});
    Sync();
    // A row without a name is left out of all three lists, but a missing image is stored as "".
    // "Snow" therefore keeps index 1 everywhere.
    EXPECT_EQ(Games(), (Lists{{"Canyon", "Snow"}, {"market://canyon", "market://snow"},
                              {"https://img/canyon.png", ""}}));
    EXPECT_TRUE(Failures().empty());
    EXPECT_EQ(server.Hits(CellsPath(1)), 1) << "every worksheet is read, used or not";
    EXPECT_EQ(server.LastHeader(WorksheetsPath(), "User-Agent"), API::ServiceName);
}

TEST_F(SyncTest, ThisGamesOwnPageGoesOnceAndOnlyOnExactMatch) {
    const std::string own = kOwnPage;
    PublishSpreadsheet(server, {PlayStore({{"A", "market://a", "pa"},
                                           {"Self", own, "ps"},
                                           {"Upper", "MARKET://details?id=com.trailhaul.quadcargo", "pu"},
                                           {"Spaced", own + " ", "pt"},
                                           {"Again", own, "pg"}})});
    Sync();
    // Only "Self" goes, from the same position in each list. "Upper" differs in letter case and
    // "Spaced" by a trailing space, so neither matches. "Again" matches exactly but is the second
    // match, and one sync removes one entry.
    EXPECT_EQ(Games(), (Lists{{"A", "Upper", "Spaced", "Again"},
                              {"market://a", "MARKET://details?id=com.trailhaul.quadcargo", own + " ", own},
                              {"pa", "pu", "pt", "pg"}}));

    // When this game is the only entry the lists end up empty, and a random pick has to report
    // nothing instead of drawing from an empty range.
    PublishSpreadsheet(server, {PlayStore({{"Self", own, "ps"}})});
    Sync();
    EXPECT_EQ(Games(), (Lists{{}, {}, {}}));
    EXPECT_EQ(list.RandomGame(), std::nullopt);
}

TEST_F(SyncTest, WithoutAPlayStoreSheetTheListEndsEmpty) {
    FillWithOneGame();
    // Titles are compared with their letter case, so "Playstore" does not count as "PlayStore".
    PublishSpreadsheet(server, {WorksheetData{"Playstore", {{1, 1, "Game Name"}, {2, 1, "Lower case s"}}}});
    Sync();
    // The spreadsheet itself loaded well here, so the old game is cleared before the title is
    // missed. The failures in the next test happen earlier and keep the list.
    EXPECT_EQ(Games(), (Lists{{}, {}, {}}));
    EXPECT_EQ(Failures(), std::vector<std::string>{std::string(kFailed) + "No worksheet is titled 'PlayStore'"});
}

TEST_F(SyncTest, FailuresLeaveTheListAsItWasWithOneLineEach) {
    // serve sets up the server's bad answer, and says is a piece of text that the single failure
    // line must contain.
    struct Case {
        const char* name;
        std::function<void(LoopbackServer&)> serve;
        const char* says;
    };
    const Case cases[] = {
        {"an extra empty worksheet",
         [](LoopbackServer& s) {
             // The PlayStore worksheet is good and comes first, yet "New" must not appear: one
             // unusable worksheet fails the whole sync before the list is changed.
             PublishSpreadsheet(s, {PlayStore({{"New", "market://new", "p"}}), WorksheetData{"Empty", {}}});
         },
         "Worksheet 'Empty' has no cells"},
        {"two worksheets with one title",
         [](LoopbackServer& s) {
             // Either worksheet could be the wanted one, so neither is used.
             PublishSpreadsheet(s, {PlayStore({{"New", "market://new", "p"}}), PlayStore({{"B", "market://b", "p"}})});
         },
         "Two worksheets are titled 'PlayStore'"},
        {"a spreadsheet without worksheets", [](LoopbackServer& s) { PublishSpreadsheet(s, {}); },
         "Please check if spreadsheet is published to web and its ID is OK"},
        {"a sign-in page",
         [](LoopbackServer& s) {
             // The status is 200, so this failure can be told only from the answer being HTML and
             // not the feed.
             s.Serve(WorksheetsPath(), {200, "text/html; charset=utf-8",
                                        "<!DOCTYPE html><html><body>Sign in</body></html>", {}});
         },
         "HTML page"},
        {"an unknown spreadsheet",
         [](LoopbackServer& s) {
             // Here the status is the sign of failure, and its number has to reach the log line.
             s.Serve(WorksheetsPath(), {400, "text/plain", "The spreadsheet at this URL could not be found.", {}});
         },
         "400"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled again for each case, so every case starts with the one old game and an empty log,
        // whatever the case before it served.
        FillWithOneGame();
        c.serve(server);
        Sync();
        EXPECT_EQ(Games(), (Lists{{"Old"}, {"market://old"}, {"https://img/old.png"}}));
        auto failures = Failures();
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_NE(failures[0].find(c.says), std::string::npos) << failures[0];
    }
}

TEST_F(SyncTest, UnusableSettingsAreOneFailureLineAndNoRequest) {
    list.spreadsheetId = "../../admin";
    Sync();
    // The id is still the unusable one, but the line names the feed host, so the host is checked
    // before the id.
    API::Sync(list, "");
    auto failures = Failures();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_NE(failures[0].find("spreadsheet id"), std::string::npos) << failures[0];
    EXPECT_NE(failures[1].find("feed host"), std::string::npos) << failures[1];
    // Both settings were refused before the worksheet list was asked for.
    EXPECT_EQ(server.Hits(WorksheetsPath()), 0);
}

TEST_F(SyncTest, RandomPicksAreFreshUniformIndicesOfTheParallelLists) {
    PublishSpreadsheet(server, {PlayStore({{"Only", "market://only", "p0"}})});
    Sync();
    for (int i = 0; i < 5; ++i) {
        auto pick = list.RandomGame();
        ASSERT_TRUE(pick);
        EXPECT_EQ(list.randomNumber, 0);
        EXPECT_EQ(pick->randomGameName, "Only");
        EXPECT_EQ(pick->randomGameUrl, "market://only");
        EXPECT_EQ(pick->randomImageGameUrl, "p0");
    }

    PublishSpreadsheet(server, {PlayStore({{"A", "market://a", "pa"}, {"B", "market://b", "pb"},
                                           {"C", "market://c", "pc"}})});
    Sync();
    // A fixed seed makes the 200 draws the same on each run, so the test cannot fail by chance.
    Random::InitState(7);
    std::set<int32_t> seen;
    for (int i = 0; i < 200; ++i) {
        auto pick = list.RandomGame();
        ASSERT_TRUE(pick);
        // A negative index turns into a huge size_t, so the single check below catches both ends
        // of the range and stops before the lists are read with it.
        const auto at = static_cast<size_t>(list.randomNumber);
        ASSERT_LT(at, 3u);
        EXPECT_EQ(pick->randomGameUrl, list.gameURL[at]);
        EXPECT_EQ(pick->randomGameName, list.gameName[at]);
        EXPECT_EQ(pick->randomImageGameUrl, list.gameImageURL[at]);
        seen.insert(list.randomNumber);
    }
    // With 200 even draws from three games, a given index would stay out with a chance of
    // (2/3)^200, about 6e-36, so a gap here means the range is wrong.
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
} // namespace th::test
