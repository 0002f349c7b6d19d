// The bot line's hash function: FNV-1a 64 as published, and floats by their exact bits.

#include "Fnv1a.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace th {
namespace {

TEST(Fnv1aTest, BytesHashToThePublishedValues) {
    struct Case {
        std::string bytes;
        uint64_t value;
    };
    for (const auto& [bytes, value] : {Case{"", 0xcbf29ce484222325ull}, Case{"a", 0xaf63dc4c8601ec8cull},
                                       Case{"foobar", 0x85944171f73967e8ull}}) {
        Fnv1a hash;
        hash.AddBytes(bytes.data(), bytes.size());
        EXPECT_EQ(hash.value(), value) << '"' << bytes << '"';
    }
}

// A float goes in as its four bytes, lowest first: 1.0f is 0x3f800000.
TEST(Fnv1aTest, AFloatIsItsBitPatternSoTheLastBitAndTheSignOfZeroCount) {
    const unsigned char one[4] = {0x00, 0x00, 0x80, 0x3f};
    Fnv1a bytes, asFloat;
    bytes.AddBytes(one, sizeof one);
    asFloat.Add(1.0f);
    EXPECT_EQ(asFloat.value(), bytes.value());

    auto hashOf = [](float v) {
        Fnv1a hash;
        hash.Add(v);
        return hash.value();
    };
    EXPECT_NE(hashOf(0.0f), hashOf(-0.0f));
    EXPECT_NE(hashOf(1.0f), hashOf(std::nextafter(1.0f, 2.0f)));
}

} // namespace
} // namespace th
