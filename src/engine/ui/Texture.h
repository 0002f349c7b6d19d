#pragma once
// An image in memory, ready for a RawImage: a width, a height and 8-bit RGBA pixels, the top
// row first (as image decoders deliver them). A value type: copies share the same pixels,
// which never change after creation, so a renderer may key its GPU copy on pixels().get().

#include <cstdint>
#include <memory>
#include <vector>

namespace th {

class Texture {
public:
    Texture() = default;
    // Empty (and false) unless rgba holds exactly width x height x 4 bytes of a non-empty image.
    static Texture FromRgba(int width, int height, std::vector<uint8_t> rgba);

    explicit operator bool() const { return bool(pixels_); }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::shared_ptr<const std::vector<uint8_t>>& pixels() const { return pixels_; }
    bool operator==(const Texture& o) const { return pixels_ == o.pixels_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::shared_ptr<const std::vector<uint8_t>> pixels_;
};

} // namespace th
