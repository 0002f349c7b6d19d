/*
 * Wraps decoded RGBA bytes in a shared, unchanging buffer.
 */
#include "engine/ui/Texture.h"

namespace th {

Texture Texture::FromRgba(int width, int height, std::vector<uint8_t> rgba) {
    // Multiplying as size_t keeps large sizes from overflowing int; 2x2 needs 16 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) return {};
    Texture t;
    t.width_ = width;
    t.height_ = height;
    t.pixels_ = std::make_shared<const std::vector<uint8_t>>(std::move(rgba));
    return t;
}

} // namespace th
