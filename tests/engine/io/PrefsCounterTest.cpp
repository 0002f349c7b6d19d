// Counters (the coin balance): AddInt and TakeInt read and write in one transaction, stay within
// 0..INT32_MAX, and lose nothing when two connections change the same key at once.

#include "PrefsFixture.h"

#include <climits>
#include <functional>
#include <thread>

namespace th {
namespace {

struct CounterCase {
    std::string name;
    std::function<void(Prefs&)> before;
    std::function<int32_t(Prefs&)> change; // returns what the call reported
    int32_t reported;
    int32_t stored;
};

void PrintTo(const CounterCase& c, std::ostream* out) {
    *out << c.name;
}

class PrefsCounterCaseTest : public PrefsFolderTest, public testing::WithParamInterface<CounterCase> {};

TEST_P(PrefsCounterCaseTest, ChangesWithinZeroAndTheLargestInteger) {
    const CounterCase& c = GetParam();
    const std::string path = Path("prefs.db");
    {
        std::unique_ptr<Prefs> prefs = OpenClean(path);
        c.before(*prefs);
        EXPECT_EQ(c.change(*prefs), c.reported);
        EXPECT_FALSE(prefs->Unsaved());
    }
    EXPECT_EQ(OpenClean(path)->ReadInt("GameCoins"), c.stored) << "after reopening";
}

int32_t Add(Prefs& prefs, int32_t delta) {
    return prefs.AddToInt("GameCoins", delta).value_or(-1);
}

int32_t Take(Prefs& prefs, int32_t amount) {
    return static_cast<int32_t>(prefs.TakeFromInt("GameCoins", amount));
}

auto Holds(int32_t value) {
    return [value](Prefs& prefs) { ASSERT_TRUE(prefs.WriteInt("GameCoins", value)); };
}

constexpr int32_t kTaken = static_cast<int32_t>(PrefsTake::Taken);
constexpr int32_t kTooFew = static_cast<int32_t>(PrefsTake::TooFew);

INSTANTIATE_TEST_SUITE_P(
    Prefs, PrefsCounterCaseTest,
    testing::Values(
        CounterCase{"AddToMissingKey", [](Prefs&) {}, [](Prefs& p) { return Add(p, 102); }, 102, 102},
        CounterCase{"AddNearTheTopSaturates", Holds(2147483600), [](Prefs& p) { return Add(p, 4016); },
                    INT_MAX, INT_MAX},
        CounterCase{"AddAtTheTopStays", Holds(INT_MAX), [](Prefs& p) { return Add(p, INT_MAX); }, INT_MAX,
                    INT_MAX},
        CounterCase{"SubtractingStopsAtZero", Holds(50), [](Prefs& p) { return Add(p, -100); }, 0, 0},
        CounterCase{"NegativeBalanceFromOutsideIsAddedTo", Holds(-5), [](Prefs& p) { return Add(p, 100); },
                    95, 95},
        CounterCase{"TextCountsAsZero", [](Prefs& p) { ASSERT_TRUE(p.WriteString("GameCoins", "lots")); },
                    [](Prefs& p) { return Add(p, 7); }, 7, 7},
        CounterCase{"TakeAllLeavesZero", Holds(25000), [](Prefs& p) { return Take(p, 25000); }, kTaken, 0},
        CounterCase{"TakeOneShortChangesNothing", Holds(24999), [](Prefs& p) { return Take(p, 25000); },
                    kTooFew, 24999},
        CounterCase{"TakeFromMissingKeyIsTooFew", [](Prefs&) {}, [](Prefs& p) { return Take(p, 1); }, kTooFew,
                    0},
        CounterCase{"TakeFromTheTop", Holds(INT_MAX), [](Prefs& p) { return Take(p, 1); }, kTaken,
                    INT_MAX - 1}),
    [](const testing::TestParamInfo<CounterCase>& info) { return info.param.name; });

using PrefsCounterTest = PrefsFolderTest;

// Two copies of the game on one save: each has its own connection, and every change of one
// must survive the other's. A read and a write in separate transactions lose some of them.
TEST_F(PrefsCounterTest, TwoConnectionsChangingOneKeyAtOnceLoseNothing) {
    const std::string path = Path("prefs.db");
    OpenClean(path)->WriteInt("GameCoins", 1000);
    std::unique_ptr<Prefs> first = OpenClean(path);
    std::unique_ptr<Prefs> second = OpenClean(path);
    ASSERT_TRUE(first && second);

    constexpr int kRounds = 60;
    auto play = [kRounds](Prefs* prefs, int* taken, int* failed) {
        for (int i = 0; i < kRounds; ++i) {
            if (!prefs->AddToInt("GameCoins", 3)) ++*failed;
            PrefsTake take = prefs->TakeFromInt("GameCoins", 20);
            if (take == PrefsTake::Taken) ++*taken;
            if (take == PrefsTake::Failed) ++*failed;
        }
    };
    int taken[2] = {0, 0};
    int failed[2] = {0, 0};
    std::thread a(play, first.get(), &taken[0], &failed[0]);
    std::thread b(play, second.get(), &taken[1], &failed[1]);
    a.join();
    b.join();

    EXPECT_EQ(failed[0] + failed[1], 0);
    // 1000 + 2 * 60 * 3 = 1360 coins came in; every purchase that went through paid 20 of them,
    // and none went through without them.
    const int32_t balance = OpenClean(path)->ReadInt("GameCoins");
    EXPECT_EQ(balance, 1360 - 20 * (taken[0] + taken[1]));
    EXPECT_GE(balance, 0);
}

} // namespace
} // namespace th
