/*
 * Tests the save store against real files: what is set is read back, the store is closed and
 * opened again, and the values are compared once more. Some tests use the static calls, which act
 * on the one current store that Prefs::Use installs; others hold a Prefs of their own. Failures
 * are produced from outside, by a second SQLite connection holding the lock, by SIGKILL at a
 * random moment, or by damaged and foreign files put in the store's place. The log is captured
 * around the calls expected to complain, because its wording is checked as well.
 */
#include "PrefsFixture.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace th {
namespace {

// Semantics, through the game's static calls on a file store, checked again after reopening.

struct Expect {
    std::string key;
    int32_t intValue;
    std::string stringValue;
    // Tells a stored 0 or "" from a missing key, since the reads return the same defaults for
    // both.
    bool present;
};

struct SemanticsCase {
    std::string name;
    // Takes no store, because the static calls inside it act on the current one, which must be
    // installed before this runs.
    std::function<void()> writes;
    std::vector<Expect> expects;
};

// GoogleTest finds this by argument lookup and prints the name in place of the struct's raw bytes.
void PrintTo(const SemanticsCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsSemanticsTest : public PrefsFolderTest, public testing::WithParamInterface<SemanticsCase> {};

TEST_P(PrefsSemanticsTest, ReadsWhatWasSetAndKeepsItAcrossReopen) {
    const std::string path = Path("prefs.db");
    Prefs::Use(OpenClean(path));
    GetParam().writes();
    // The first pass reads through the connection that wrote, the second through a fresh one, so a
    // value that never reached the file fails in the second.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
        for (const Expect& e : GetParam().expects) {
            EXPECT_EQ(Prefs::GetInt(e.key), e.intValue) << e.key;
            EXPECT_EQ(Prefs::GetString(e.key), e.stringValue) << e.key;
            EXPECT_EQ(Prefs::HasKey(e.key), e.present) << e.key;
        }
        // Closes the old store before the next line opens the file. Without this, the argument
        // OpenClean(path) would be evaluated while the old connection was still open, and it would
        // not be a true reopening.
        Prefs::Use(nullptr);
        Prefs::Use(OpenClean(path));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsSemanticsTest,
    testing::Values(
        SemanticsCase{"MissingKeysReadDefaults", [] {}, {{"GameCoins", 0, "", false}, {"", 0, "", false}}},
        SemanticsCase{"KeysAreCaseSensitive",
                      [] {
                          Prefs::SetInt("GameCoins", 5);
                          Prefs::SetString("gamemode", "Night");
                      },
                      {{"GameCoins", 5, "", true},
                       {"gamecoins", 0, "", false},
                       {"GAMECOINS", 0, "", false},
                       {"gamemode", 0, "Night", true},
                       {"GameMode", 0, "", false}}},
        SemanticsCase{"IntLimitsRoundTrip",
                      [] {
                          Prefs::SetInt("Min", INT32_MIN);
                          Prefs::SetInt("Max", INT32_MAX);
                          Prefs::SetInt("Zero", 0);
                      },
                      {{"Min", INT32_MIN, "", true}, {"Max", INT32_MAX, "", true}, {"Zero", 0, "", true}}},
        SemanticsCase{"OverwriteKeepsTheLastValue",
                      [] {
                          Prefs::SetInt("Mission", 3);
                          Prefs::SetInt("Mission", 4);
                          Prefs::SetString("GameMode", "Day");
                          Prefs::SetString("GameMode", "Night");
                      },
                      {{"Mission", 4, "", true}, {"GameMode", 0, "Night", true}}},
        SemanticsCase{"SettingAnotherTypeReplacesTheValue",
                      [] {
                          // The last set decides the type as well as the value. "AsString" ends as
                          // the text "12", and reading it as an integer gives 0, not 12: nothing
                          // is converted.
                          Prefs::SetString("AsInt", "12");
                          Prefs::SetInt("AsInt", 7);
                          Prefs::SetInt("AsString", 7);
                          Prefs::SetString("AsString", "12");
                      },
                      {{"AsInt", 7, "", true}, {"AsString", 0, "12", true}}},
        SemanticsCase{"UnicodeEmptyAndControlCharacters",
                      [] {
                          Prefs::SetString("Fahrer", "Zoë 🚜 Ünal");
                          Prefs::SetInt("Münzen", 12);
                          Prefs::SetString("Empty", "");
                          Prefs::SetString("Lines", "a\tb\nc\\d");
                          // The empty string is a key like others once it is set; the first case
                          // shows it missing before that.
                          Prefs::SetInt("", 9);
                      },
                      {{"Fahrer", 0, "Zoë 🚜 Ünal", true},
                       {"Münzen", 12, "", true},
                       {"Empty", 0, "", true},
                       {"Lines", 0, "a\tb\nc\\d", true},
                       {"", 9, "", true}}},
        SemanticsCase{"DeleteAllRemovesEverythingAndLaterSetsWork",
                      [] {
                          Prefs::SetInt("GameCoins", 100);
                          Prefs::SetString("GameMode", "Day");
                          Prefs::DeleteAll();
                          // Written after the deletion, so it must be the one key left.
                          Prefs::SetInt("Mission", 2);
                      },
                      {{"GameCoins", 0, "", false}, {"GameMode", 0, "", false}, {"Mission", 2, "", true}}}),
    [](const testing::TestParamInfo<SemanticsCase>& info) { return info.param.name; });

using PrefsTest = PrefsFolderTest;

TEST_F(PrefsTest, WithoutAFileTheCurrentStoreIsAnEmptyStoreInMemory) {
    Prefs::Use(nullptr);
    EXPECT_EQ(Prefs::Current().Path(), "");
    Prefs::SetInt("GameCoins", 40);
    EXPECT_EQ(Prefs::GetInt("GameCoins"), 40);
    // Drops the memory store with its 40 coins; the next static call finds an empty one.
    Prefs::Use(nullptr);
    EXPECT_FALSE(Prefs::HasKey("GameCoins"));
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(PrefsTest, DefaultPathFollowsXdgDataHomeAndOpeningCreatesTheFolders) {
    // Puts the variable back when the scope ends, also when an ASSERT leaves the test early. The
    // optional keeps "unset" apart from "set to empty", because the two are restored differently.
    struct Env {
        const char* name;
        std::optional<std::string> saved;
        explicit Env(const char* n) : name(n) {
            if (const char* v = std::getenv(n)) saved = v;
        }
        ~Env() { saved ? setenv(name, saved->c_str(), 1) : unsetenv(name); }
    } dataHome("XDG_DATA_HOME"), home("HOME");

    setenv("HOME", "/home/rider", 1);
    const std::string fallback = "/home/rider/.local/share/trailhaul/prefs.db";
    struct Case {
        std::optional<std::string> dataHome;
        std::string path;
    };
    // Unset, empty and relative values all fall back to the folder under HOME; an absolute path
    // alone is taken as the data folder.
    for (const Case& c : {Case{std::nullopt, fallback}, Case{"", fallback}, Case{"relative/data", fallback},
                          Case{"/srv/data", "/srv/data/trailhaul/prefs.db"}}) {
        c.dataHome ? setenv("XDG_DATA_HOME", c.dataHome->c_str(), 1) : unsetenv("XDG_DATA_HOME");
        EXPECT_EQ(Prefs::DefaultPath(), c.path) << (c.dataHome ? "\"" + *c.dataHome + "\"" : "unset");
    }

    // None of data, deeper and trailhaul exists in the fresh test folder, so opening has to create
    // three levels.
    setenv("XDG_DATA_HOME", Path("data/deeper").c_str(), 1);
    ASSERT_EQ(Prefs::DefaultPath(), Path("data/deeper/trailhaul/prefs.db"));
    std::unique_ptr<Prefs> prefs = OpenClean(Prefs::DefaultPath());
    ASSERT_TRUE(prefs);
    EXPECT_TRUE(prefs->WriteInt("GameCoins", 3));
    EXPECT_TRUE(fs::is_regular_file(Path("data/deeper/trailhaul/prefs.db")));
}

TEST_F(PrefsTest, AFailedSetLogsTheKeyAndKeepsWhatWasSaved) {
    const std::string path = Path("prefs.db");
    // Writes below wait for a lock that is not released meanwhile, so a short timeout keeps the
    // test quick.
    PrefsOpenResult opened = Prefs::Open(path, PrefsOpenMode::Recover, PrefsOptions{.busyTimeoutMs = 20});
    ASSERT_EQ(opened.status, PrefsOpenStatus::Opened);
    Prefs::Use(std::move(opened.prefs));
    Prefs::SetInt("GameCoins", 250);
    EXPECT_FALSE(Prefs::Current().Unsaved());

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // Takes SQLite's write lock at once without changing anything. Other connections can still
    // read, which is why the balance stays readable below while sets fail.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture log;
        Prefs::SetInt("GameCoins", 999);
        Prefs::SetString("GameMode", "Night");
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "Could not save preference \"GameCoins\": database is locked"));
        EXPECT_TRUE(
            log.Contains(LogLevel::Error, "Could not save preference \"GameMode\": database is locked"));
        EXPECT_EQ(Prefs::GetInt("GameCoins"), 250);
        // The failed add returns the balance that is stored, 250, and not the 255 it could not
        // save. The take reports Failed and not TooFew, since 250 coins would have covered 5.
        EXPECT_EQ(Prefs::AddInt("GameCoins", 5), 250);
        EXPECT_EQ(Prefs::TakeInt("GameCoins", 5), PrefsTake::Failed);
        EXPECT_TRUE(Prefs::Current().Unsaved()) << "a run with a lost set must not count as saved";
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    // With the lock gone, the failed values still do not appear: 999 and "Night" were dropped, not
    // queued for later. The next set works normally.
    EXPECT_EQ(Prefs::GetInt("GameCoins"), 250);
    EXPECT_FALSE(Prefs::HasKey("GameMode"));
    Prefs::SetInt("GameCoins", 300);
    // The argument is evaluated first, so the file is opened again while the old store still
    // exists; the 300 is seen because it was already committed.
    Prefs::Use(OpenClean(path));
    EXPECT_EQ(Prefs::GetInt("GameCoins"), 300);
}

// A child writes distinct keys and reports each set once it has returned; the parent kills it at
// a random moment. Every reported set must be on disk, and at most the one in flight besides.

std::string KillKey(int round, int32_t i) {
    // The round is part of the key, so later rounds add to the store and never overwrite what
    // earlier rounds confirmed.
    return "r" + std::to_string(round) + "_" + std::to_string(i);
}

// The entry follows from round and i alone, so the parent can rebuild what the child wrote from
// the index it reported. For round 2, i = 3 gives the integer -(2 * 7919 + 3) = -15841, negative
// because i is odd; i = 5 leaves remainder 2 and gives the text "cargo 2/5 ü".
PrefsEntry KillEntry(int round, int32_t i) {
    PrefsEntry entry;
    entry.key = KillKey(round, i);
    if (i % 3 == 2) {
        entry.type = PrefsType::String;
        entry.stringValue = "cargo " + std::to_string(round) + "/" + std::to_string(i) + " ü";
    } else {
        entry.intValue = (round * 7919 + i) * (i % 2 ? -1 : 1);
    }
    return entry;
}

// Runs in the forked child and leaves by _exit, so the test framework's cleanup does not run a
// second time there. Codes 3, 4 and 5 tell a failed open, set and report apart.
[[noreturn]] void WriteUntilKilled(const std::string& path, int round, int reportFd) {
    PrefsOpenResult opened = Prefs::Open(path);
    if (opened.status != PrefsOpenStatus::Opened) _exit(3);
    for (int32_t i = 0;; ++i) {
        PrefsEntry entry = KillEntry(round, i);
        bool saved = entry.type == PrefsType::Int ? opened.prefs->WriteInt(entry.key, entry.intValue)
                                                  : opened.prefs->WriteString(entry.key, entry.stringValue);
        if (!saved) _exit(4);
        // Reported strictly after the set returned; the other order could confirm an entry that
        // was never saved. A pipe write this small is atomic, so the kill cannot leave half an
        // index behind.
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(5);
    }
}

bool SameEntry(const PrefsEntry& a, const PrefsEntry& b) {
    return a.key == b.key && a.type == b.type && a.intValue == b.intValue && a.stringValue == b.stringValue;
}

TEST_F(PrefsTest, EverySetThatReturnedSurvivesSigkill) {
    const std::string path = Path("prefs.db");
    const unsigned seed = std::random_device{}();
    // Names the seed in failure messages, so the same series of pauses can be tried again.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pauseMs(1, 30);

    // Both maps grow over all rounds: each opening must still find what earlier rounds confirmed.
    // inFlight holds one entry per round that may or may not have been saved.
    std::map<std::string, PrefsEntry> confirmed;
    std::map<std::string, PrefsEntry> inFlight;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int report[2];
        ASSERT_EQ(pipe(report), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(report[0]);
            WriteUntilKilled(path, round, report[1]);
        }
        // The parent must give up its own write end, or the read loop below would never see the
        // end of the pipe and would wait forever.
        close(report[1]);
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // The child loops until it is killed, so any other ending means one of its steps failed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;

        int32_t reported = -1;
        int32_t index;
        // What the child wrote stays readable after its death. The indexes must run 0, 1, 2 and so
        // on without a gap, and the loop ends when the pipe is empty and closed.
        while (read(report[0], &index, sizeof index) == sizeof index) {
            ASSERT_EQ(index, reported + 1);
            reported = index;
            PrefsEntry entry = KillEntry(round, index);
            confirmed[entry.key] = entry;
        }
        close(report[0]);
        // The kill may fall between a commit and its report, so the index after the last reported
        // one may be on disk. With no report at all, -1 + 1 makes that index 0.
        PrefsEntry next = KillEntry(round, reported + 1);
        inFlight[next.key] = next;

        std::unique_ptr<Prefs> prefs = OpenClean(path);
        ASSERT_TRUE(prefs);
        std::vector<PrefsEntry> stored = prefs->Entries();
        size_t found = 0;
        for (const PrefsEntry& entry : stored) {
            auto known = confirmed.find(entry.key);
            if (known != confirmed.end()) {
                ++found;
                EXPECT_TRUE(SameEntry(entry, known->second)) << entry.key;
            } else {
                auto maybe = inFlight.find(entry.key);
                ASSERT_NE(maybe, inFlight.end()) << "unexpected key " << entry.key;
                // The unreported set may be absent, but if it is there it must be whole.
                EXPECT_TRUE(SameEntry(entry, maybe->second)) << entry.key;
            }
        }
        // Keys are unique in the store, so equal counts mean that no confirmed entry is missing.
        ASSERT_EQ(found, confirmed.size()) << "a set that had returned is missing";
    }
}

// Files that are not a store: the game moves them aside untouched and starts empty; the tools'
// modes refuse them and change nothing.

struct CorruptCase {
    std::string name;
    std::function<void(const std::string& path)> make;
};

void PrintTo(const CorruptCase& c, std::ostream* out) {
    *out << c.name;
}

std::string RandomBytes(size_t count, unsigned seed) {
    // A fixed seed yields the same bytes on each run, so a failing case can be repeated.
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

// 300 values of 100 bytes make at least 30000 bytes, more than seven pages of 4096, so cutting or
// overwriting part of the file hits real content. The store closes on return, and callers then
// alter a file that is no longer open.
void MakeFullStore(const std::string& path) {
    PrefsOpenResult opened = Prefs::Open(path);
    ASSERT_EQ(opened.status, PrefsOpenStatus::Opened);
    for (int i = 0; i < 300; ++i)
        opened.prefs->WriteString("Key" + std::to_string(i), std::string(100, 'x'));
}

void Truncate(const std::string& path, std::function<uintmax_t(uintmax_t)> size) {
    fs::resize_file(path, size(fs::file_size(path)));
}

class PrefsCorruptFileTest : public PrefsFolderTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(PrefsCorruptFileTest, IsMovedAsideIntactAndTheGameStartsEmpty) {
    const std::string path = Path("prefs.db");
    GetParam().make(path);
    // Taken before the first open. A file that does not exist gets no entry, so the checks below
    // can also notice one that was newly created.
    std::map<std::string, std::string> original;
    for (std::string suffix : {"", "-wal", "-shm", "-journal"})
        if (auto bytes = ReadBytes(path + suffix)) original[suffix] = *bytes;
    ASSERT_TRUE(original.count(""));

    // These modes come first because they must leave the files alone; the plain open further down
    // moves them away. They report through the result and log nothing.
    for (PrefsOpenMode mode : {PrefsOpenMode::ExistingOnly, PrefsOpenMode::CreateIfMissing}) {
        LogCapture log;
        PrefsOpenResult refused = Prefs::Open(path, mode);
        EXPECT_EQ(refused.status, PrefsOpenStatus::NotAStore) << refused.message;
        EXPECT_FALSE(refused.prefs);
        EXPECT_EQ(log.Lines().size(), 0u);
        for (std::string suffix : {"", "-wal", "-shm", "-journal"}) {
            auto expected = original.count(suffix) ? std::optional(original[suffix]) : std::nullopt;
            EXPECT_TRUE(ReadBytes(path + suffix) == expected) << "file" << suffix << " changed";
        }
    }

    LogCapture log;
    PrefsOpenResult opened = Prefs::Open(path);
    ASSERT_EQ(opened.status, PrefsOpenStatus::MovedAside) << opened.message;
    // The dots of the path are escaped so that they match only dots. The suffix is a stamp of
    // eight digits, a dash and six digits, and regex_match allows nothing after it.
    EXPECT_TRUE(std::regex_match(
        opened.movedTo,
        std::regex(std::regex_replace(path, std::regex("\\."), "\\.") + "\\.corrupt-20[0-9]{6}-[0-9]{6}")))
        << opened.movedTo;
    std::vector<LogLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_TRUE(lines[0].text.starts_with("Preferences file " + path + " is not a valid save store ("))
        << lines[0].text;
    EXPECT_TRUE(
        lines[0].text.ends_with("); moved it to " + opened.movedTo + " and started with an empty store"))
        << lines[0].text;
    // The side files move along with the main file, byte for byte. A log left behind would sit
    // beside the new store, to which it does not belong.
    for (const auto& [suffix, bytes] : original)
        EXPECT_TRUE(ReadBytes(opened.movedTo + suffix) == bytes)
            << "file" << suffix << " is not the original";
    for (const char* suffix : kSideSuffixes)
        EXPECT_EQ(original.count(suffix) > 0, fs::exists(opened.movedTo + suffix));

    ASSERT_TRUE(opened.prefs);
    EXPECT_TRUE(opened.prefs->Entries().empty());
    // The replacement must be a working store: the value survives a reopening and is the only
    // entry.
    EXPECT_TRUE(opened.prefs->WriteInt("GameCoins", 12));
    opened.prefs.reset();
    std::unique_ptr<Prefs> reopened = OpenClean(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->ReadInt("GameCoins"), 12);
    EXPECT_EQ(reopened->Entries().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsCorruptFileTest,
    testing::Values(CorruptCase{"GarbageBytes",
                                [](const std::string& p) { WriteBytes(p, RandomBytes(8192, 1)); }},
                    CorruptCase{"ShortTextFile", [](const std::string& p) { WriteBytes(p, "coins=100\n"); }},
                    CorruptCase{"GarbageWithSideFiles",
                                [](const std::string& p) {
                                    WriteBytes(p, RandomBytes(4096, 2));
                                    WriteBytes(p + "-wal", RandomBytes(5000, 3));
                                    WriteBytes(p + "-shm", RandomBytes(32768, 4));
                                }},
                    CorruptCase{"StoreTruncatedMidPage",
                                [](const std::string& p) {
                                    MakeFullStore(p);
                                    // Cutting 100 bytes leaves the last page incomplete.
                                    Truncate(p, [](uintmax_t size) { return size - 100; });
                                }},
                    CorruptCase{"StoreTruncatedToWholePages",
                                [](const std::string& p) {
                                    MakeFullStore(p);
                                    // Integer division rounds half the size down to whole pages:
                                    // 45056 / 2 = 22528, and 22528 / 4096 * 4096 = 20480. No page
                                    // is cut through, so the damage shows only in the pages that
                                    // are gone.
                                    Truncate(p, [](uintmax_t size) { return size / 2 / 4096 * 4096; });
                                }},
                    CorruptCase{"StoreWithAPageOverwritten",
                                [](const std::string& p) {
                                    MakeFullStore(p);
                                    std::string bytes = *ReadBytes(p);
                                    // Overwrites bytes 4096 to 8191, the second page. The first
                                    // page with the file header stays intact, so looking at the
                                    // header alone would not find the damage.
                                    bytes.replace(4096, 4096, RandomBytes(4096, 5));
                                    WriteBytes(p, bytes);
                                }},
                    CorruptCase{"AnotherProgramsDatabase",
                                [](const std::string& p) {
                                    // A sound SQLite database can still be refused: being readable
                                    // is not enough to count as a store.
                                    Sql(p, "CREATE TABLE scores(name TEXT, points INTEGER);"
                                           "INSERT INTO scores VALUES ('ann', 3);");
                                }},
                    CorruptCase{"AnotherProgramsDatabaseWithItsLogPending",
                                [](const std::string& p) {
                                    // The final true keeps the log on closing, so the table and
                                    // its row are still pending in the -wal file. The name prefs
                                    // does not make the table ours, and the log must survive both
                                    // refusals and the move.
                                    Sql(p,
                                        "PRAGMA journal_mode = WAL; CREATE TABLE prefs(key TEXT, value);"
                                        "INSERT INTO prefs VALUES ('GameCoins', 5);",
                                        true);
                                }},
                    CorruptCase{"OurMarkOnAnotherSchema",
                                [](const std::string& p) {
                                    Sql(p, "PRAGMA application_id = 1414025286; PRAGMA user_version = 1;"
                                           "CREATE TABLE prefs(key TEXT, value);");
                                }}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

TEST_F(PrefsTest, MovingAsideNeverReplacesAnEarlierCopy) {
    const std::string path = Path("prefs.db");
    // Copies already there under this second's name and the next few.
    std::vector<std::string> earlier;
    // The stamp counts whole seconds, so occupying the names of this second and the next four
    // makes a clash certain as long as the opens below happen within that time.
    std::time_t now = std::time(nullptr);
    for (int ahead = 0; ahead < 5; ++ahead) {
        std::time_t when = now + ahead;
        std::tm local{};
        localtime_r(&when, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        earlier.push_back(path + ".corrupt-" + stamp);
        WriteBytes(earlier.back(), "earlier copy");
    }
    std::set<std::string> moved;
    // Two damaged files in quick succession must get names that differ from the earlier copies and
    // from each other. Reading movedTo back shows that it names the copy made in this attempt.
    for (int attempt = 0; attempt < 2; ++attempt) {
        WriteBytes(path, "broken " + std::to_string(attempt));
        LogCapture log;
        PrefsOpenResult opened = Prefs::Open(path);
        ASSERT_EQ(opened.status, PrefsOpenStatus::MovedAside);
        EXPECT_EQ(ReadBytes(opened.movedTo), "broken " + std::to_string(attempt));
        moved.insert(opened.movedTo);
    }
    EXPECT_EQ(moved.size(), 2u);
    for (const std::string& copy : earlier)
        EXPECT_EQ(ReadBytes(copy), "earlier copy") << copy;
}

} // namespace
} // namespace th
