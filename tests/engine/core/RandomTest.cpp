// The engine's random integers: inside the range, every value reachable, repeatable by seed.

#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace th {
namespace {

TEST(RandomTest, RangeStaysInsideCoversItAndRepeatsWithTheSeed) {
    Random::InitState(42);
    std::set<int32_t> seen;
    std::vector<int32_t> first;
    for (int i = 0; i < 500; ++i) {
        int32_t v = Random::Range(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LT(v, 3);
        seen.insert(v);
        first.push_back(v);
    }
    EXPECT_EQ(seen, (std::set<int32_t>{-2, -1, 0, 1, 2}));
    Random::InitState(42);
    for (int32_t expected : first)
        ASSERT_EQ(Random::Range(-2, 3), expected);
}

TEST(RandomTest, AnEmptyOrOneValueRangeGivesItsStart) {
    EXPECT_EQ(Random::Range(4, 5), 4);
    EXPECT_EQ(Random::Range(4, 4), 4);
    EXPECT_EQ(Random::Range(4, 1), 4);
}

} // namespace
} // namespace th
