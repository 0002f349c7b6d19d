/*
 * Checks that SeedFirstRun gives an empty store its three starting values, completes a half-seeded
 * one and does nothing once FirstTimeInstall is not zero. The fixture puts an in-memory store
 * behind Prefs for each test and removes it afterwards, so tests share no state and no saved file
 * is involved.
 */
#include "engine/io/Prefs.h"
#include "game/state/FirstRun.h"
#include "game/state/PrefKeys.h"

#include <gtest/gtest.h>

namespace th {
namespace {

class FirstRunTest : public ::testing::Test {
protected:
    FirstRunTest() { Prefs::Use(Prefs::InMemory()); }
    ~FirstRunTest() override { Prefs::Use(nullptr); }
    static std::vector<std::string> Keys() {
        std::vector<std::string> out;
        for (auto& e : Prefs::Current().Entries()) out.push_back(e.key + "=" + std::to_string(e.intValue));
        return out;
    }
};

TEST_F(FirstRunTest, AFreshStoreGetsExactlyTheThreeKeys) {
    SeedFirstRun();
    // The whole store is compared, so an extra key would fail as well.
    EXPECT_EQ(Keys(), (std::vector<std::string>{"CurrentBike_0=1", "FirstTimeInstall=123456", "MissionUnlock_1=1"}));
}

TEST_F(FirstRunTest, APartlySeededStoreIsCompleted) {
    // FirstTimeInstall is written last: a run that died mid-seeding seeds again next time.
    Prefs::SetInt("CurrentBike_0", 1);
    SeedFirstRun();
    EXPECT_EQ(Prefs::GetInt("MissionUnlock_1"), 1);
    EXPECT_EQ(Prefs::GetInt("FirstTimeInstall"), 123456);
}

TEST_F(FirstRunTest, AnyNonZeroMarkStopsIt) {
    // -1 is included because the test is for not zero, not for a positive number or for 123456
    // itself.
    for (int mark : {1, -1, 123456}) {
        Prefs::DeleteAll();
        Prefs::SetInt("FirstTimeInstall", mark);
        SeedFirstRun();
        EXPECT_EQ(Keys(), std::vector<std::string>{"FirstTimeInstall=" + std::to_string(mark)}) << mark;
    }
}

TEST_F(FirstRunTest, ExistingProgressIsLeftAsItWas) {
    Prefs::SetInt("GameCoins", 500);
    Prefs::SetInt("MissionUnlock_2", 1);
    Prefs::SetInt("Sound", 1);
    Prefs::SetString("GameMode", "Night");
    SeedFirstRun();
    EXPECT_EQ(Prefs::GetInt("GameCoins"), 500);
    EXPECT_EQ(Prefs::GetInt("MissionUnlock_2"), 1);
    EXPECT_EQ(Prefs::GetInt("Sound"), 1);
    EXPECT_EQ(Prefs::GetString("GameMode"), "Night");
    EXPECT_EQ(Prefs::GetInt("CurrentBike_0"), 1);
    // The four entries set above plus the three seeded ones.
    EXPECT_EQ(Prefs::Current().Entries().size(), 7u);
}

TEST(PrefKeys, FamiliesUsePlainDecimalNumbers) {
    EXPECT_EQ(keys::MissionUnlock(7), "MissionUnlock_7");
    EXPECT_EQ(keys::MissionUnlock(40), "MissionUnlock_40");
    EXPECT_EQ(keys::BikeOwned(0), "CurrentBike_0");
}

} // namespace
} // namespace th
