// A save the player cannot write (a read-only file or folder): the reading tools read it, log
// and all; the game plays from a copy of it and says that nothing is saved; nothing on disk
// changes. Run as test::AsPlayer, so file modes apply when the tests run as root too.

#include "PrefsFixture.h"

#include <map>
#include <set>
#include <sys/stat.h>

namespace th {
namespace {

struct ReadOnlyCase {
    std::string name;
    bool fileReadOnly;
    bool folderReadOnly;
    bool logHoldsCommits; // a commit that is only in the -wal, not yet in the file
    bool keepShm;
};

void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

class PrefsReadOnlyTest : public PrefsToolTest, public testing::WithParamInterface<ReadOnlyCase> {
protected:
    void SetUp() override {
        PrefsToolTest::SetUp();
        const ReadOnlyCase& c = GetParam();
        save_ = Path("save");
        file_ = save_ + "/prefs.db";
        {
            std::unique_ptr<Prefs> prefs = OpenClean(file_);
            ASSERT_TRUE(prefs);
            prefs->WriteInt("GameCoins", 700);
            prefs->WriteString("GameMode", "Night");
        }
        expected_ = "GameCoins\tint\t700\nGameMode\tstr\tNight\n";
        if (c.logHoldsCommits) {
            Sql(file_, "INSERT INTO prefs VALUES ('MissionUnlock_6', 1)", true);
            ASSERT_GT(fs::file_size(file_ + "-wal"), 0u);
            if (!c.keepShm) fs::remove(file_ + "-shm");
            expected_ += "MissionUnlock_6\tint\t1\n";
        }
        test::GiveToPlayer(Path(""));
        for (const std::string& name : Names(save_))
            if (c.fileReadOnly) fs::permissions(save_ + "/" + name, fs::perms(0444));
        if (c.folderReadOnly) fs::permissions(save_, fs::perms(0555));
        for (const std::string& name : Names(save_))
            before_[name] = ReadBytes(save_ + "/" + name).value_or("");
    }
    void TearDown() override {
        fs::permissions(save_, fs::perms(0755));
        PrefsToolTest::TearDown();
    }

    // Every file that was there is there as it was, and nothing was added: a side file left
    // beside a read-only store would be read-only too, and keep it so once the player fixes it.
    void ExpectUntouched() {
        for (const auto& [name, bytes] : before_)
            EXPECT_TRUE(ReadBytes(save_ + "/" + name) == bytes) << name << " changed";
        EXPECT_EQ(Names(save_).size(), before_.size());
    }

    std::string save_;
    std::string file_;
    std::string expected_;
    std::map<std::string, std::string> before_;
};

TEST_P(PrefsReadOnlyTest, TheToolsReadItAndNothingChanges) {
    {
        test::AsPlayer player;
        LogCapture log;
        PrefsOpenResult opened = Prefs::Open(file_, PrefsOpenMode::ExistingOnly);
        ASSERT_EQ(opened.status, PrefsOpenStatus::Opened) << opened.message;
        EXPECT_EQ(opened.prefs->ReadInt("GameCoins"), 700);
        EXPECT_EQ(opened.prefs->ReadInt("MissionUnlock_6"), GetParam().logHoldsCommits ? 1 : 0);
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
    ToolRun list = Run({file_, "list"}, true);
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(list.out, expected_);
    ToolRun get = Run({file_, "get", "GameMode"}, true);
    EXPECT_EQ(get.exitCode, 0) << get.err;
    EXPECT_EQ(get.out, "Night\n");
    ToolRun set = Run({file_, "set", "GameCoins", "int", "5"}, true);
    EXPECT_EQ(set.exitCode, 3);
    EXPECT_NE(set.err.find("Could not open preferences file " + file_ + ": "), std::string::npos) << set.err;
    ExpectUntouched();
}

TEST_P(PrefsReadOnlyTest, TheGamePlaysFromACopyAndSaysNothingIsSaved) {
    test::AsPlayer player;
    LogCapture log;
    PrefsOpenResult opened = Prefs::Open(file_);
    ASSERT_EQ(opened.status, PrefsOpenStatus::ReadOnly) << opened.message;
    std::vector<LogLine> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_TRUE(lines[0].text.starts_with("Could not open preferences file " + file_ + ": "))
        << lines[0].text;
    EXPECT_TRUE(lines[0].text.ends_with("; playing from a copy of it, and nothing will be saved this run"))
        << lines[0].text;
    EXPECT_NE(lines[0].text.find(GetParam().fileReadOnly ? "it is read-only"
                                                         : "its folder " + save_ + " is read-only"),
              std::string::npos)
        << lines[0].text;

    Prefs& copy = *opened.prefs;
    EXPECT_TRUE(copy.Unsaved());
    EXPECT_EQ(copy.ReadString("GameMode"), "Night");
    EXPECT_EQ(copy.ReadInt("MissionUnlock_6"), GetParam().logHoldsCommits ? 1 : 0);
    // The run goes on with what the player had; its changes last as long as the run.
    EXPECT_EQ(copy.AddToInt("GameCoins", 102), 802);
    EXPECT_TRUE(copy.WriteInt("MissionUnlock_2", 1));
    EXPECT_EQ(copy.ReadInt("GameCoins"), 802);
    opened.prefs.reset();
    ExpectUntouched();
}

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsReadOnlyTest,
    testing::Values(ReadOnlyCase{"ReadOnlyFile", true, false, false, false},
                    ReadOnlyCase{"ReadOnlyFileWithCommitsInItsLog", true, false, true, true},
                    ReadOnlyCase{"ReadOnlyFolder", false, true, false, false},
                    ReadOnlyCase{"ReadOnlyFolderWithCommitsInTheLog", false, true, true, false},
                    ReadOnlyCase{"ReadOnlyFileAndFolderWithCommitsInTheLog", true, true, true, false},
                    ReadOnlyCase{"ReadOnlyFileAndFolderWithTheLogAndItsIndex", true, true, true, true}),
    [](const testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

} // namespace
} // namespace th
