#pragma once
// A small seeded generator whose sequence is the same with every standard library (std::
// distributions differ between them), for effects and spawns that must repeat run to run.

#include <cstddef>
#include <cstdint>

namespace th {

class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed = 1) : state_(seed * 2654435761u + 1) {}
    // Uniform in [0, 1).
    float Next01() {
        state_ = state_ * 1664525u + 1013904223u;
        return float(state_ >> 8) / float(1u << 24);
    }
    // Uniform in [lo, hi).
    float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }
    // Uniform in 0..count-1; count above 0.
    size_t Index(size_t count) {
        size_t i = size_t(Next01() * float(count));
        return i < count ? i : count - 1;
    }

private:
    uint32_t state_;
};

} // namespace th
