#pragma once
// The bytes of a poster of the promo sample (content/promo-sample/posters/NAME.png), for
// loopback servers to serve as a game's poster.

#include "GameFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace th::test {

inline std::string SamplePoster(const std::string& name) {
    std::ifstream in(GameTest::ShippedContent() + "/promo-sample/posters/" + name + ".png", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_FALSE(bytes.str().empty()) << "no sample poster " << name;
    return bytes.str();
}

} // namespace th::test
