#pragma once
// The engine's random numbers. Range draws from one generator for the whole run, seeded from
// the system at start-up (tests seed it with InitState to make a sequence repeat); it is for
// what need not repeat. Gameplay draws from Stream instead, which repeats with the run's seed.
// Main thread only.

#include "engine/core/SeededRandom.h"

#include <cstdint>

namespace th {

class Random {
public:
    // A uniformly random integer in [minInclusive, maxExclusive); minInclusive when the range
    // is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    static void InitState(uint32_t seed);
    // A generator of its own for one consumer (a spawner, an effect), named by `stream`, drawn
    // from the running engine's seed: the same seed and stream give the same sequence, another
    // seed or stream another one.
    static SeededRandom Stream(uint32_t stream);
};

} // namespace th
