// Textures made from decoded pixels: only a whole image makes one.

#include "engine/ui/Texture.h"

#include <gtest/gtest.h>

namespace th {
namespace {

// Fills a buffer of the given byte count, builds a texture from it and checks that a refused image
// gives a texture that tests false with width 0, while a valid one shares its pixel storage with
// its copies.
struct PixelsCase {
    const char* name;
    int width, height;
    size_t bytes;
    bool valid;
};
void PrintTo(const PixelsCase& c, std::ostream* os) {
    *os << c.name;
}

class UiTexture : public ::testing::TestWithParam<PixelsCase> {};

TEST_P(UiTexture, FromRgbaTakesOnlyWidthTimesHeightTimesFourBytes) {
    const PixelsCase& c = GetParam();
    Texture t = Texture::FromRgba(c.width, c.height, std::vector<uint8_t>(c.bytes, 7));
    EXPECT_EQ(bool(t), c.valid);
    EXPECT_EQ(t.width(), c.valid ? c.width : 0);
    if (c.valid) {
        Texture copy = t;
        EXPECT_EQ(copy.pixels().get(), t.pixels().get()) << "copies share their pixels";
    }
}

// A 3x2 image needs 3 * 2 * 4 = 24 bytes, so 23 and 25 fail. The product of -3, -2 and 4 is also
// 24, so the byte count alone can't refuse it.
INSTANTIATE_TEST_SUITE_P(, UiTexture,
                         ::testing::Values(PixelsCase{"AWholeImage", 3, 2, 24, true},
                                           PixelsCase{"ABufferTooShort", 3, 2, 23, false},
                                           PixelsCase{"ABufferTooLong", 3, 2, 25, false},
                                           PixelsCase{"NoWidth", 0, 2, 0, false},
                                           PixelsCase{"ANegativeSize", -3, -2, 24, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th
