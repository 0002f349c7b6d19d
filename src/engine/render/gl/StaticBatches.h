#pragma once
// Inside the GL renderer: static meshes (MeshRenderer::isStatic, opaque) merged into one vertex
// buffer per 128 m square of the world and material, so a map of a thousand props costs a few
// hundred draws, each square culled on its own. The merged vertices are in world metres.
//
// Each frame the world's walk hands over every static renderer that is active and enabled
// (Take); Settle then rebuilds the batches if that set differs from the last one (a prop was
// added, hidden or destroyed). One that moved after it was merged is never merged again: it is
// drawn on its own from then on, so a wrong "static" costs speed, never a wrong picture.

#include "engine/core/Math.h"
#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlTextures.h"

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace th {
class MeshRenderer;
}

namespace th::gl {

class StaticBatches {
public:
    struct Batch {
        const GpuMesh* mesh = nullptr;
        Color color;
        GLuint texture = 0;
        float shininess = 0, emissive = 0;
        Vector3 center, halfSize; // world box around its vertices
        std::vector<const MeshRenderer*> members;
    };

    StaticBatches(Meshes& meshes, Textures& textures) : meshes_(meshes), textures_(textures) {}
    // The quality's QualityPreset::tiledTextures; a change rebuilds the batches at the next Settle.
    void DrawTiledTextures(bool on) {
        changed_ = changed_ || on != tiledTextures_;
        tiledTextures_ = on;
    }
    // False when the renderer must be drawn on its own (it moved since it was merged).
    bool Take(const MeshRenderer& renderer);
    const std::vector<Batch>& Settle();
    void SceneChanged();

private:
    struct Member {
        uint32_t changes; // of its transform and every parent's
        Vector3 position;
    };
    void Rebuild();

    Meshes& meshes_;
    Textures& textures_;
    std::unordered_map<const MeshRenderer*, Member> members_;
    std::set<const MeshRenderer*> moving_;
    std::vector<const MeshRenderer*> taken_;
    bool changed_ = false;
    bool tiledTextures_ = true;
    std::vector<Batch> batches_;
    std::map<std::string, MeshData> shapes_; // unit and capsule meshes on the CPU, by key
};

} // namespace th::gl
