// The engine's random integers: inside the range, every value reachable, repeatable by seed;
// and the gameplay streams drawn from the run's seed.

#include "engine/core/Random.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <cmath>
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

std::vector<float> FirstDraws(uint32_t runSeed, uint32_t stream) {
    EngineOptions options;
    options.seed = runSeed;
    Engine engine(options);
    SeededRandom random = Random::Stream(stream);
    std::vector<float> draws;
    for (int i = 0; i < 8; ++i)
        draws.push_back(random.Next01());
    return draws;
}

// A run's seed repeats every stream drawn from it, in a new engine too; another seed or another
// stream gives another sequence, from the first draw on, even for neighbouring numbers.
TEST(RandomTest, AStreamRepeatsWithTheRunsSeedAndDiffersWithEitherNumber) {
    const std::vector<float> base = FirstDraws(1, 1);
    EXPECT_EQ(FirstDraws(1, 1), base);
    struct Other {
        uint32_t runSeed, stream;
    };
    for (auto [runSeed, stream] : {Other{2, 1}, {1, 2}, {0, 1}, {1, 0}, {4294967295u, 1}, {2, 0}}) {
        std::vector<float> other = FirstDraws(runSeed, stream);
        EXPECT_GT(std::fabs(other[0] - base[0]), 1e-3f) << "seed " << runSeed << ", stream " << stream;
        EXPECT_NE(other, base) << "seed " << runSeed << ", stream " << stream;
    }
}

} // namespace
} // namespace th
