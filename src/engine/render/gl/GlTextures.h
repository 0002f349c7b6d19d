#pragma once
// Inside the GL renderer: images on the GPU. Files (content/sprites/<name>.png for the UI,
// content/textures/<name>.png for meshes) are decoded with stb_image once; a missing or broken
// file is logged once and reads 0, and the caller draws without it. Run-time textures
// (RawImage) are keyed by their pixels and dropped when no longer drawn.

#include "engine/ui/Texture.h"

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace th::gl {

class Textures {
public:
    explicit Textures(std::string contentDir) : contentDir_(std::move(contentDir)) {}
    ~Textures();

    // folder is "sprites" or "textures"; 0 when there is no usable file. A file that an
    // object names and that is not there is a content fault and logged; reportMissing false
    // is for files the renderer looks for itself and does without.
    GLuint File(const std::string& folder, const std::string& name, bool reportMissing = true);
    GLuint Runtime(const Texture& texture);
    // Frees run-time textures not asked for since the previous call.
    void EndFrame();

private:
    struct RuntimeEntry {
        GLuint id = 0;
        std::shared_ptr<const std::vector<uint8_t>> pixels; // keeps the key alive
        bool used = false;
    };
    std::string contentDir_;
    std::map<std::string, GLuint> files_;
    std::map<const void*, RuntimeEntry> runtime_;
};

GLuint UploadRgba(int width, int height, const uint8_t* rgba, bool repeat);

} // namespace th::gl
