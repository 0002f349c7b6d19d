// The prefs tool on a save store: what each command prints, and the status it exits with.

#include "PrefsToolFixture.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace th {
namespace {

TEST_F(PrefsToolTest, SetsListsSortedByBytesGetsAndResets) {
    const std::string file = Path("save/prefs.db");
    // The last entry writes "b" again with another type, so the list below must show it once, as
    // text, with nothing left of the int 2.
    for (std::vector<std::string> set : {std::vector<std::string>{"b", "int", "2"},
                                         {"B", "str", "Day"},
                                         {"a", "int", "-2147483648"},
                                         {"ab", "str", "tab\there"},
                                         {"b", "str", "now text"}}) {
        // Puts FILE and the command in front, making {file, "set", "b", "int", "2"}; that is why
        // set[2] names the key when a run fails.
        set.insert(set.begin(), {file, "set"});
        ToolRun run = Run(set);
        EXPECT_EQ(run.exitCode, 0) << set[2] << ": " << run.err;
    }
    ToolRun list = Run({file, "list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    // Byte order puts "B" (0x42) before "a" (0x61), and "a" before the longer "ab"; an order that
    // ignored case would put "B" next to "b".
    EXPECT_EQ(list.out, "B\tstr\tDay\n"
                        "a\tint\t-2147483648\n"
                        "ab\tstr\ttab\\there\n"
                        "b\tstr\tnow text\n");
    EXPECT_EQ(Run({file, "get", "a"}).out, "-2147483648\n");
    // get prints the tab as stored, where list wrote a backslash and a t.
    EXPECT_EQ(Run({file, "get", "ab"}).out, "tab\there\n");

    {
        // This connection stays open to the end of the block, so the tool's runs in it read the
        // store from a second process while the first still holds it.
        std::unique_ptr<Prefs> prefs = OpenClean(file);
        ASSERT_TRUE(prefs);
        EXPECT_EQ(prefs->ReadString("B"), "Day");
        EXPECT_TRUE(prefs->WriteInt("GameCoins", 77));
        EXPECT_EQ(Run({file, "get", "GameCoins"}).out, "77\n") << "the tool sees a store the game has open";
        // No argument can carry a NUL, but a save can: list writes it escaped, never raw.
        EXPECT_TRUE(prefs->WriteString(std::string("nul\0key", 7), std::string("a\0b\\0", 5)));
        // The value's five bytes are a, NUL, b, backslash and the digit 0. The NUL comes out as \0
        // and the backslash doubled, so the two stay distinct. find is enough because the other
        // keys are listed too.
        EXPECT_NE(Run({file, "list"}).out.find("nul\\0key\tstr\ta\\0b\\\\0\n"), std::string::npos);
    }

    // An empty list alone could also mean the file is gone, as list exits with 0 for both.
    EXPECT_EQ(Run({file, "reset"}).exitCode, 0);
    ToolRun empty = Run({file, "list"});
    EXPECT_EQ(empty.exitCode, 0);
    EXPECT_EQ(empty.out, "");
}

struct ToolCase {
    std::string name;
    // What stands at FILE before the run: nothing, a store with GameCoins set to 5, or an SQLite
    // database whose prefs table was not made by Prefs.
    enum class File { Missing, Store, Foreign } file;
    std::vector<std::string> args; // after FILE
    int exitCode;
    std::string out;
};

// GoogleTest finds this by its name and prints the case's name in messages instead of the raw
// bytes of the struct.
void PrintTo(const ToolCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsToolCaseTest : public PrefsToolTest, public testing::WithParamInterface<ToolCase> {};

TEST_P(PrefsToolCaseTest, ExitsWithTheDocumentedStatusAndLeavesTheFileAsItWas) {
    const ToolCase& c = GetParam();
    const std::string file = Path("prefs.db");
    if (c.file == ToolCase::File::Store) {
        std::unique_ptr<Prefs> prefs = OpenClean(file);
        ASSERT_TRUE(prefs);
        prefs->WriteInt("GameCoins", 5);
    } else if (c.file == ToolCase::File::Foreign) {
        // The table's name and key match a real store's, so the tool can't accept a file on those
        // alone.
        Sql(file, "CREATE TABLE prefs(key TEXT, value); INSERT INTO prefs VALUES ('GameCoins', 5);");
    }
    // Read once the store above is closed, so the bytes are settled. For a Missing case this is
    // nullopt, and the comparison after the run then proves that no file was created.
    std::optional<std::string> before = ReadBytes(file);

    std::vector<std::string> args = c.args;
    // With no further arguments, as in NoCommand, the tool gets FILE alone.
    args.insert(args.begin(), file);
    ToolRun run = Run(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, c.out);
    if (c.exitCode != 0) {
        EXPECT_FALSE(run.err.empty());
    }
    EXPECT_EQ(ReadBytes(file), before);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_))
        names.push_back(entry.path().filename());
    // Also catches side files such as a -wal left by the tool. Run has already removed its own
    // output files from this folder.
    EXPECT_EQ(names, before ? std::vector<std::string>{"prefs.db"} : std::vector<std::string>{});
    if (c.file == ToolCase::File::Store) {
        EXPECT_EQ(Run({file, "get", "GameCoins"}).out, "5\n");
    }
}

using File = ToolCase::File;
// The integer cases sit one step outside the 32-bit range on both sides. "gamecoins" must miss
// because keys are case-sensitive. The bad set commands on a Missing file show that arguments are
// checked before anything is created. Case names become part of the test names, so they may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsToolCaseTest,
    testing::Values(ToolCase{"GetMissingKey", File::Store, {"get", "gamecoins"}, 1, ""},
                    ToolCase{"GetExistingKey", File::Store, {"get", "GameCoins"}, 0, "5\n"},
                    ToolCase{"GetWithoutFile", File::Missing, {"get", "GameCoins"}, 1, ""},
                    ToolCase{"ListWithoutFile", File::Missing, {"list"}, 0, ""},
                    ToolCase{"SetIntNotANumber", File::Missing, {"set", "GameCoins", "int", "12x"}, 2, ""},
                    ToolCase{"SetIntTooLarge", File::Store, {"set", "GameCoins", "int", "2147483648"}, 2, ""},
                    ToolCase{
                        "SetIntTooSmall", File::Store, {"set", "GameCoins", "int", "-2147483649"}, 2, ""},
                    ToolCase{"SetIntWithPlusSign", File::Store, {"set", "GameCoins", "int", "+1"}, 2, ""},
                    ToolCase{"SetIntEmpty", File::Store, {"set", "GameCoins", "int", ""}, 2, ""},
                    ToolCase{"SetUnknownType", File::Store, {"set", "GameCoins", "float", "1"}, 2, ""},
                    ToolCase{"UnknownCommand", File::Store, {"dump"}, 2, ""},
                    ToolCase{"NoCommand", File::Store, {}, 2, ""},
                    ToolCase{"ExtraArgument", File::Store, {"list", "all"}, 2, ""},
                    ToolCase{"SetMissingValue", File::Missing, {"set", "GameCoins", "int"}, 2, ""},
                    ToolCase{"ForeignList", File::Foreign, {"list"}, 2, ""},
                    ToolCase{"ForeignGet", File::Foreign, {"get", "GameCoins"}, 2, ""},
                    ToolCase{"ForeignSet", File::Foreign, {"set", "GameCoins", "int", "9"}, 2, ""},
                    ToolCase{"ForeignReset", File::Foreign, {"reset"}, 2, ""}),
    [](const testing::TestParamInfo<ToolCase>& info) { return info.param.name; });

} // namespace
} // namespace th
