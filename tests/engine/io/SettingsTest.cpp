/*
 * Loads a base settings file with an override on top, reads values back by dotted key, and feeds
 * in files that must be refused. The fixture writes JSON texts into a scratch folder and the tests
 * hand the paths to Settings::Load. The loaded values are static state shared by the whole
 * process, so the fixture clears them after each test. Log output is checked through a LogCapture
 * that is created before the call under test.
 */
#include "Fifo.h"

#include "engine/core/Log.h"
#include "engine/io/Settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace th {
namespace {

using test::MakeFifo;
using test::RunWithoutHanging;

class SettingsTest : public ::testing::Test {
protected:
    // The process id keeps test processes that run side by side out of each other's folder. Tests
    // within one process reuse the name, which works because the destructor removes the folder
    // before the next fixture is built.
    SettingsTest() {
        dir = std::filesystem::temp_directory_path() / ("trailhaul-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~SettingsTest() override {
        Settings::Clear();
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary, so the text is flushed and the file closed before the path is
    // returned. Writing a name again replaces the old content.
    std::string Write(const std::string& name, const std::string& text) {
        auto path = dir / name;
        std::ofstream(path) << text;
        return path.string();
    }
    std::filesystem::path dir;
};

TEST_F(SettingsTest, TheOverrideReplacesKeysOneByOne) {
    std::string base = Write("base.json", R"({"ads": {"appKey": "85460dcd", "videoSeconds": 5}, "store": {"gamePage": "market://a"}})");
    // Only videoSeconds is in both files, so it goes from 5 to 1. The appKey is missing here and
    // must survive, which it would not if the whole "ads" object were replaced.
    std::string over = Write("over.json", R"({"ads": {"videoSeconds": 1, "failShow": true}})");
    ASSERT_TRUE(Settings::Load(base, over));
    EXPECT_EQ(Settings::GetString("ads.appKey"), "85460dcd");
    EXPECT_EQ(Settings::GetNumber("ads.videoSeconds"), 1);
    EXPECT_TRUE(Settings::GetBool("ads.failShow"));
    EXPECT_EQ(Settings::GetString("store.gamePage"), "market://a");
    EXPECT_EQ(Settings::GetString("store.nothing", "fallback"), "fallback");
}

TEST_F(SettingsTest, AWrongTypeWarnsAndGivesTheFallback) {
    Settings::Set("ads.videoSeconds", std::string("five"));
    LogCapture log;
    EXPECT_EQ(Settings::GetNumber("ads.videoSeconds", 5), 5);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Setting \"ads.videoSeconds\" is not a number; using the default"));
}

TEST_F(SettingsTest, ABrokenOverrideKeepsTheBaseValues) {
    std::string base = Write("base.json", R"({"ads": {"appKey": "85460dcd"}})");
    LogCapture log;
    // The override is valid JSON, but an array at the top instead of an object. Load returns false
    // although the base values were taken.
    EXPECT_FALSE(Settings::Load(base, Write("over.json", "[1, 2]")));
    EXPECT_EQ(Settings::GetString("ads.appKey"), "85460dcd");
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_FALSE(Settings::Load(base, (dir / "missing.json").string()));
    EXPECT_EQ(Settings::GetString("ads.appKey"), "85460dcd");
}

// `levels` objects inside one another, the innermost holding "deep": 1.
std::string Nested(int levels) {
    std::string text;
    for (int i = 1; i < levels; ++i)
        text += "{\"a\": ";
    text += "{\"deep\": 1}";
    // The innermost object closes itself, so only levels - 1 braces are added: Nested(3) is {"a":
    // {"a": {"deep": 1}}}. levels must be at least 1, as the count is cast to an unsigned size.
    return text + std::string(size_t(levels - 1), '}');
}

TEST_F(SettingsTest, NestingUpToTheLimitIsRead) {
    ASSERT_TRUE(Settings::Load(Write("deep.json", Nested(64))));
    std::string key;
    // 64 objects inside one another need 63 steps of "a." before "deep".
    for (int i = 1; i < 64; ++i)
        key += "a.";
    EXPECT_EQ(Settings::GetNumber(key + "deep"), 1);
}

// Each file here is refused whole with one error line naming it, and the base values stay.
// Those that are no settings file at all (not a regular file, over the size limit) are marked
// refused, which the command line treats as a bad argument. Each one used to crash the game
// (nesting), hang it (a FIFO) or grow its memory without end (a device, long keys).
TEST_F(SettingsTest, AnOverrideThatIsNotASettingsFileIsRefusedAtOnce) {
    struct Case {
        std::string file;
        std::string says;
        bool refused;
    };
    std::string fifo = MakeFifo(dir / "fifo");
    std::string longKey = R"({"K": {"K": 1}})";
    // The second search runs on the already changed text and finds the remaining capital K, since
    // the inserted letters are lower case. The keys become 200 and 60 characters long, 261 as a
    // dotted key.
    longKey.replace(longKey.find('K'), 1, std::string(200, 'k'))
        .replace(longKey.rfind('K'), 1, std::string(60, 'k'));
    // One byte over 256 KiB: 262,145. Spaces between two braces are valid JSON, so size is the
    // only ground for refusing it.
    std::string huge((256 << 10) + 1, ' ');
    huge.front() = '{';
    huge.back() = '}';
    for (const Case& c : {
             Case{Write("deep.json", Nested(65)), "deep.json is nested too deeply: more than 64 levels",
                  false},
             Case{Write("deeper.json", Nested(30000)), "deeper.json is nested too deeply", false},
             Case{Write("long-key.json", longKey), "long-key.json: the key \"kkk", false},
             Case{fifo, "fifo is a FIFO, not a regular file", true},
             Case{"/dev/zero", "/dev/zero is a character device, not a regular file", true},
             Case{dir.string(), " is a folder, not a regular file", true},
             Case{Write("huge.json", huge), "huge.json is larger than 256 KiB", true},
         }) {
        std::string base = Write("base.json", R"({"ads": {"appKey": "85460dcd"}})");
        LogCapture log;
        Settings::LoadResult result;
        // Opening a FIFO for reading can block until someone opens it for writing, so the load
        // runs inside a helper that is given the FIFO's path.
        RunWithoutHanging(fifo, [&] { result = Settings::Load(base, c.file); });
        EXPECT_FALSE(result) << c.file;
        EXPECT_EQ(result.refused, c.refused) << c.file;
        auto lines = log.Lines();
        // Stops the test here if the count is off, because lines[0] is read below.
        ASSERT_EQ(lines.size(), 1u) << c.file;
        EXPECT_EQ(lines[0].level, LogLevel::Error);
        EXPECT_NE(lines[0].text.find("Settings file " + c.file), std::string::npos) << lines[0].text;
        EXPECT_NE(lines[0].text.find(c.says), std::string::npos) << lines[0].text;
        EXPECT_EQ(Settings::GetString("ads.appKey"), "85460dcd") << c.file;
        // The nested files hold this key path near their top, so finding it would mean a refused
        // file had been merged in part.
        EXPECT_FALSE(Settings::Has("a.a.a.a")) << c.file;
    }
}

} // namespace
} // namespace th
