#pragma once
// Inside the GL renderer: meshes on the GPU, made once per shape and size and kept for the
// renderer's life (a scene has few distinct sizes). Terrain meshes are keyed by their
// collider's samples and dropped when the scene changes.

#include "engine/render/MeshData.h"

#include <epoxy/gl.h>

#include <map>
#include <string>

namespace th::gl {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei count = 0;
    void Draw() const;
};

class Meshes {
public:
    ~Meshes();
    const GpuMesh& Upload(const std::string& key, const MeshData& data);
    bool Has(const std::string& key) const { return meshes_.count(key) > 0; }
    const GpuMesh& At(const std::string& key) const { return meshes_.at(key); }
    void DropPrefix(const std::string& prefix);

private:
    std::map<std::string, GpuMesh> meshes_;
};

} // namespace th::gl
