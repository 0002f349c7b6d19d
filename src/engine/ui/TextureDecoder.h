#pragma once
// Turns the bytes of a downloaded image (PNG, JPEG, BMP, GIF, TGA...) into a Texture, within
// size limits. The size is read from the image's header first, so an image that announces more
// pixels than the limits allow is refused before any pixel memory is taken. Safe on any thread.

#include "engine/ui/Texture.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace th {

struct TextureLimits {
    int maxWidth = 4096;
    int maxHeight = 4096;
    // Width x height; with RGBA that is at most 4 x maxPixels bytes.
    size_t maxPixels = size_t(2048) * 2048;
};

struct DecodedTexture {
    Texture texture; // empty on failure
    std::string error; // empty on success; otherwise a sentence saying why
};

DecodedTexture DecodeTexture(std::span<const uint8_t> bytes, const TextureLimits& limits = {});

} // namespace th
