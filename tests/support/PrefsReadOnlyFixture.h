#pragma once
// A save the player cannot write (a read-only file or folder), made in each of the ways the
// cases list, for the save store's tests and the prefs tool's. The tests run as test::AsPlayer,
// so file modes apply when they run as root too.

#include "AsPlayer.h"
#include "PrefsFixture.h"

#include <map>
#include <set>
#include <string>
#include <sys/stat.h>

namespace th {

struct ReadOnlyCase {
    std::string name;
    bool fileReadOnly;
    bool folderReadOnly;
    bool logHoldsCommits; // a commit that is only in the -wal, not yet in the file
    bool keepShm;
};

inline const ReadOnlyCase kReadOnlyCases[] = {
    ReadOnlyCase{"ReadOnlyFile", true, false, false, false},
    ReadOnlyCase{"ReadOnlyFileWithCommitsInItsLog", true, false, true, true},
    ReadOnlyCase{"ReadOnlyFolder", false, true, false, false},
    ReadOnlyCase{"ReadOnlyFolderWithCommitsInTheLog", false, true, true, false},
    ReadOnlyCase{"ReadOnlyFileAndFolderWithCommitsInTheLog", true, true, true, false},
    ReadOnlyCase{"ReadOnlyFileAndFolderWithTheLogAndItsIndex", true, true, true, true},
};

inline void PrintTo(const ReadOnlyCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsReadOnlyFixture : public PrefsFolderTest, public testing::WithParamInterface<ReadOnlyCase> {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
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
        PrefsFolderTest::TearDown();
    }

    // Every file that was there is there as it was, and nothing was added: a side file left
    // beside a read-only store would be read-only too, and keep it so once the player fixes it.
    void ExpectUntouched() {
        for (const auto& [name, bytes] : before_)
            EXPECT_TRUE(ReadBytes(save_ + "/" + name) == bytes) << name << " changed";
        EXPECT_EQ(Names(save_).size(), before_.size());
    }

    static std::set<std::string> Names(const std::string& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename());
        return names;
    }

    std::string save_;
    std::string file_;
    std::string expected_;
    std::map<std::string, std::string> before_;
};

} // namespace th
