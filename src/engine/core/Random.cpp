#include "engine/core/Random.h"

#include <random>

namespace th {
namespace {

std::mt19937& Generator() {
    static std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int32_t>(minInclusive, maxExclusive - 1)(Generator());
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

} // namespace th
