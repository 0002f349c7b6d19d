// A save the player cannot write (a read-only file or folder): the game plays from a copy of it
// and says that nothing is saved; nothing on disk changes.

#include "PrefsReadOnlyFixture.h"

namespace th {
namespace {

using PrefsReadOnlyTest = PrefsReadOnlyFixture;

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

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsReadOnlyTest, testing::ValuesIn(kReadOnlyCases),
                         [](const testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

} // namespace
} // namespace th
