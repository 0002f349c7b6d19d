// Any bytes as a downloaded poster, decoded under the limits the game downloads posters with:
// the result is either an error sentence and no texture, or a texture within the limits.

#include "engine/ui/TextureDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const th::TextureLimits limits; // what TextureRequest uses unless told otherwise
    const th::DecodedTexture decoded = th::DecodeTexture(std::span(data, size), limits);
    const th::Texture& texture = decoded.texture;
    if (decoded.error.empty()) {
        const bool withinLimits = texture && texture.width() <= limits.maxWidth &&
                                  texture.height() <= limits.maxHeight &&
                                  size_t(texture.width()) * size_t(texture.height()) <= limits.maxPixels;
        if (!withinLimits) std::abort();
    } else if (texture) {
        std::abort();
    }
    return 0;
}
