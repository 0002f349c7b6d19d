/*
 * Decodes an image in two passes over the same bytes: the header gives a size to hold against the
 * limits, and only then does the full decode allocate pixels. The result is copied into a Texture,
 * and each failure comes back as an empty Texture with a sentence.
 */
#include "engine/ui/TextureDecoder.h"

#include <stb_image.h>

#include <climits>
#include <memory>

namespace th {
namespace {

struct StbFree {
    void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

DecodedTexture Fail(std::string error) { return {Texture{}, std::move(error)}; }

std::string Size(int width, int height) { return std::to_string(width) + "x" + std::to_string(height); }

} // namespace

DecodedTexture DecodeTexture(std::span<const uint8_t> bytes, const TextureLimits& limits) {
    if (bytes.empty()) return Fail("The image is empty");
    // stb_image takes the length as an int, so a longer buffer could not be described to it.
    if (bytes.size() > size_t(INT_MAX)) return Fail("The image file is too large to read");
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = int(bytes.size());

    int width = 0;
    int height = 0;
    int channels = 0;
    if (!stbi_info_from_memory(data, length, &width, &height, &channels))
        return Fail(std::string("The image cannot be read: ") + stbi_failure_reason());
    // Each side and the product are tested separately: with the default limits 4096x1024 just
    // passes, while 4096x1025 fails on maxPixels alone.
    auto tooLarge = [&](int w, int h) {
        return w <= 0 || h <= 0 || w > limits.maxWidth || h > limits.maxHeight ||
               size_t(w) * size_t(h) > limits.maxPixels;
    };
    if (tooLarge(width, height))
        return Fail("The image is " + Size(width, height) + " pixels, over the limit of " +
                    Size(limits.maxWidth, limits.maxHeight) + " and " + std::to_string(limits.maxPixels) +
                    " pixels");

    // Asking for 4 channels makes the buffer RGBA whatever channels reports, which the size below
    // relies on. StbFree releases it on every return path.
    std::unique_ptr<stbi_uc, StbFree> pixels(stbi_load_from_memory(data, length, &width, &height, &channels, 4));
    if (!pixels) return Fail(std::string("The image cannot be decoded: ") + stbi_failure_reason());
    // The header was checked, but the decoder's own answer is what the buffer holds.
    if (tooLarge(width, height)) return Fail("The image decodes to " + Size(width, height) + " pixels");
    const size_t size = size_t(width) * size_t(height) * 4;
    Texture texture = Texture::FromRgba(width, height, std::vector<uint8_t>(pixels.get(), pixels.get() + size));
    if (!texture) return Fail("The image has no pixels");
    return {std::move(texture), {}};
}

} // namespace th
