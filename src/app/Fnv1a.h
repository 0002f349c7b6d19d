#pragma once
// FNV-1a, 64 bits: a small hash whose value is the same on every machine for the same bytes.
// Floats go in by their bit patterns, so values that differ in the last bit (or only in the
// sign of a zero) hash differently.

#include <bit>
#include <cstddef>
#include <cstdint>

namespace th {

class Fnv1a {
public:
    void AddBytes(const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            value_ = (value_ ^ bytes[i]) * kPrime;
    }
    // The four bytes of its bit pattern, lowest first, whatever the machine's byte order.
    void Add(float v) {
        uint32_t bits = std::bit_cast<uint32_t>(v);
        unsigned char bytes[4] = {static_cast<unsigned char>(bits), static_cast<unsigned char>(bits >> 8),
                                  static_cast<unsigned char>(bits >> 16),
                                  static_cast<unsigned char>(bits >> 24)};
        AddBytes(bytes, sizeof bytes);
    }
    uint64_t value() const { return value_; }

private:
    static constexpr uint64_t kPrime = 0x100000001b3ull;
    uint64_t value_ = 0xcbf29ce484222325ull;
};

} // namespace th
