#pragma once
// The engine's random numbers: one generator for the whole run, seeded from the system at
// start-up. Tests seed it with InitState to make a sequence repeat. Main thread only.

#include <cstdint>

namespace th {

class Random {
public:
    // A uniformly random integer in [minInclusive, maxExclusive); minInclusive when the range
    // is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    static void InitState(uint32_t seed);
};

} // namespace th
