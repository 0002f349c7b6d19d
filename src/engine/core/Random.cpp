#include "engine/core/Random.h"

#include "engine/core/Engine.h"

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

SeededRandom Random::Stream(uint32_t stream) {
    // Mixed so that neighbouring seeds and streams start far apart (the generator's first
    // draws from close seeds are close).
    uint32_t x = Engine::Current().seed() * 0x9E3779B9u ^ (stream + 0x7F4A7C15u);
    x = (x ^ (x >> 16)) * 0x85EBCA6Bu;
    x = (x ^ (x >> 13)) * 0xC2B2AE35u;
    return SeededRandom(x ^ (x >> 16));
}

} // namespace th
