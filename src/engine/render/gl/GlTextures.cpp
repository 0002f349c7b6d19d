/*
 * Turns image files and pixels in memory into mipmapped GL textures, held in two maps with
 * different lifetimes. File textures stay until the destructor runs, while run-time ones last as
 * long as they are asked for in each frame: Runtime marks an entry, and EndFrame deletes the
 * unmarked and clears the other marks. EndFrame therefore belongs after the frame's last Runtime
 * call.
 */
#include "engine/render/gl/GlTextures.h"

#include "engine/core/Log.h"
#include "engine/io/FileRead.h"
#include "engine/ui/TextureDecoder.h"

namespace th::gl {
namespace {

// Sprites and textures up to what every GL ES 3 device can hold.
const TextureLimits kImageLimits{4096, 4096, size_t(4096) * 4096};

} // namespace

GLuint UploadRgba(int width, int height, const uint8_t* rgba, bool repeat) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // The minifying filter below reads the smaller levels; without them the texture would be
    // incomplete and not sample properly.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return id;
}

Textures::~Textures() {
    for (auto& [name, id] : files_)
        if (id) glDeleteTextures(1, &id);
    for (auto& [key, e] : runtime_)
        glDeleteTextures(1, &e.id);
}

GLuint Textures::File(const std::string& folder, const std::string& name, bool reportMissing) {
    std::string key = folder + "/" + name;
    // The folder is part of the key, so a sprite and a mesh texture of one name stay apart, as
    // they must: only the latter repeats.
    auto it = files_.find(key);
    if (it != files_.end()) return it->second;
    std::string path = contentDir_ + "/" + key + ".png";
    GLuint id = 0;
    std::string bytes;
    FileRead read = ReadWholeFile(path, kMediaFileLimit, bytes);
    if (read) {
        DecodedTexture image = DecodeTexture(
            std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), kImageLimits);
        if (image.texture)
            id = UploadRgba(image.texture.width(), image.texture.height(), image.texture.pixels()->data(),
                            folder == "textures");
        else
            Log::Warning("Image " + path + " cannot be read (" + image.error + "); drawn without it");
    } else if (read.status != FileRead::Status::Missing) {
        // A file that exists but fails to read is logged even when reportMissing is false.
        Log::Warning("Image " + read.Error() + "; drawn without it");
    } else if (reportMissing) {
        Log::Warning("Image \"" + name + "\" has no file " + path + "; drawn without it");
    }
    // Failures are stored as 0 too, so reportMissing counts only at the first request for a name.
    files_[key] = id;
    return id;
}

GLuint Textures::Runtime(const Texture& texture) {
    if (!texture) return 0;
    // The address of the pixel buffer is the key: textures sharing a buffer share one upload, and
    // equal pixels in two buffers are uploaded twice.
    const void* key = texture.pixels().get();
    auto it = runtime_.find(key);
    if (it == runtime_.end()) {
        RuntimeEntry e;
        e.id = UploadRgba(texture.width(), texture.height(), texture.pixels()->data(), false);
        e.pixels = texture.pixels();
        it = runtime_.emplace(key, e).first;
    }
    it->second.used = true;
    return it->second.id;
}

void Textures::EndFrame() {
    for (auto it = runtime_.begin(); it != runtime_.end();) {
        // An entry drawn in frame 1 but not in frame 2 survives the first call and is deleted by
        // the second.
        if (!it->second.used) {
            glDeleteTextures(1, &it->second.id);
            it = runtime_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace th::gl
