// A save the player cannot write (a read-only file or folder): the prefs tool reads it, log and
// all, refuses to change it, and nothing on disk changes.

#include "PrefsReadOnlyFixture.h"
#include "PrefsToolFixture.h"

namespace th {
namespace {

using PrefsReadOnlyTest = WithPrefsTool<PrefsReadOnlyFixture>;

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

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsReadOnlyTest, testing::ValuesIn(kReadOnlyCases),
                         [](const testing::TestParamInfo<ReadOnlyCase>& info) { return info.param.name; });

} // namespace
} // namespace th
