/*
 * Copies mesh data into a vertex array with its two buffers, files the three names under a string
 * key and draws by binding that array alone. Upload fills the map that Has and At read; DropPrefix
 * and the destructor delete the GL objects themselves, since a GpuMesh is a plain record that
 * frees nothing. Both therefore need the GL context current.
 */
#include "engine/render/gl/GlMeshes.h"

#include <cstddef>

namespace th::gl {
namespace {
void Free(GpuMesh& m) {
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    glDeleteVertexArrays(1, &m.vao);
}
} // namespace

void GpuMesh::Draw() const {
    glBindVertexArray(vao);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
}

Meshes::~Meshes() {
    for (auto& [key, m] : meshes_)
        Free(m);
}

const GpuMesh& Meshes::Upload(const std::string& key, const MeshData& data) {
    GpuMesh m;
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    // The element buffer binding is stored in the vertex array, so it must be made while that
    // array is bound; Draw relies on it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    auto stride = GLsizei(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glBindVertexArray(0);
    m.count = GLsizei(data.indices.size());
    auto [it, inserted] = meshes_.insert_or_assign(key, m);
    // Map nodes do not move, so the reference outlives later uploads, until DropPrefix erases the
    // entry.
    return it->second;
}

void Meshes::DropPrefix(const std::string& prefix) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // Looks for a match at position 0 alone, so an empty prefix drops every mesh.
        if (it->first.rfind(prefix, 0) == 0) {
            Free(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace th::gl
