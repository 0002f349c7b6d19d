#pragma once
// Inside the GL renderer: one camera's view of the 3D world into the bound framebuffer.
// Opaque meshes first, near to far so hidden pixels are not shaded, then blob shadows, then the
// sky above the horizon at the far plane (only where nothing was drawn, so its fill cost is the
// uncovered sky; below the horizon the clear colour is the horizon's), then see-through shapes.
// Static meshes are drawn merged (StaticBatches). The quality preset sets how far the world is
// drawn and which shapes are lit per pixel; each shape's program is the variant of the lit
// shader for that and for whether spot lights reach it.

#include "engine/render/RenderQuality.h"
#include "engine/render/gl/BlobShadows.h"
#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/Lighting.h"
#include "engine/render/gl/ShapeGeometry.h"
#include "engine/render/gl/StaticBatches.h"

#include <glm/mat4x4.hpp>

#include <map>
#include <string>
#include <vector>

namespace th {
class Camera;
class GameObject;
class Light;
class MeshRenderer;
class Renderer;
class TerrainCollider;
} // namespace th

namespace th::gl {

class WorldPass {
public:
    WorldPass(Meshes& meshes, Textures& textures)
        : meshes_(meshes), textures_(textures), statics_(meshes, textures) {}
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;
    ~WorldPass();
    bool Init(std::string& error); // with the high preset
    // The preset from the next Draw on; only the texture filtering is made again.
    void SetPreset(const QualityPreset& preset);
    // Adds the renderers it drew to `drawn`.
    void Draw(const Camera& camera, std::vector<const Renderer*>& drawn);
    // A software rasterizer compiles a program again for each state, texture kind and
    // framebuffer format it is first drawn with, in the draw that needs it: a frame's worth
    // costs a visible stall. Each step draws into the bound framebuffer (of the format the
    // world is drawn into) what the world's frames will: the lit variants in every state they
    // are used in, then the sky and the blob shadows. Nothing is left in the picture that
    // matters: the caller's framebuffer is scratch. One draw a step, so a frame compiles one
    // variant at most.
    static constexpr int kWarmUpSteps = 4 * 4 + 2;
    void WarmUp(int step);
    // The last Draw's camera matrix (its far plane within the draw distance).
    const glm::mat4& viewProjection() const { return viewProjection_; }
    void SceneChanged() {
        meshes_.DropPrefix("terrain:");
        terrains_.clear();
        statics_.SceneChanged();
        blobs_.SceneChanged();
    }

private:
    struct Shape {
        const GpuMesh* mesh;
        glm::mat4 model;
        Color color;
        GLuint texture = 0;
        float shininess = 0.2f;
        float emissive = 0;
        // The terrain: drawn after everything else that is opaque and pushed back a little in
        // depth, so the road strips a few centimetres above it win even far away.
        bool ground = false;
        float order = 0; // metres from the camera: opaque shapes are drawn near to far
        glm::vec3 centre{0.0f};
        float radius = 0; // of a sphere around it: which spot lights reach it
        ShapeSpots spots = {};
    };

    void Collect(const GameObject& object, std::vector<const Renderer*>& drawn);
    // `centre` and `radius`: the sphere around the mesh in the world, as Collect culled it.
    void AddMesh(const MeshRenderer& mesh, const Vector3& centre, float radius);
    void AddStandIns(const GameObject& object);
    void AddSpot(const Light& light, Lighting& lighting);
    void AddStatics(std::vector<const Renderer*>& drawn);
    bool Beyond(Vector3 centre, float radius) const; // past the draw distance
    const GpuMesh& MeshFor(const ShapeGeometry& geometry);
    const GpuMesh& Unit(MeshShape shape) { return MeshFor(UnitGeometry(shape)); }
    // A terrain is drawn in square chunks, each culled against the view on its own and drawn
    // coarser the farther it is.
    struct TerrainChunk {
        int x0, z0;
        Vector3 center, size; // local metres
    };
    const std::vector<TerrainChunk>& Chunks(const TerrainCollider& terrain);
    const GpuMesh& ChunkMesh(const TerrainCollider& terrain, const TerrainChunk& chunk, int step);
    void AddTerrain(const TerrainCollider& terrain, const Shape& look);
    GLuint GroundTexture();
    void DrawShapes(const std::vector<Shape>& shapes);

    // A variant of the lit program and the locations set for every shape, looked up once: a
    // name lookup per draw was a measurable part of a frame of a thousand shapes.
    struct LitProgram {
        Program program;
        GLint model = -1, normalMatrix = -1, color = -1, textured = -1, shininess = -1, emissive = -1,
              spotCount = -1, spotIndex = -1;
    };
    bool BuildLit(LitProgram& lit, const std::string& defines, std::string& error);
    LitProgram& LitFor(const Shape& shape) {
        return lit_[shape.order > preset_.perPixelDistance][shape.spots.count > 0];
    }

    Meshes& meshes_;
    Textures& textures_;
    StaticBatches statics_;
    QualityPreset preset_ = QualityPreset::For(RenderQuality::High);
    LitProgram lit_[2][2]; // [per vertex][with spots]
    Program sky_;
    GLuint lightingBuffer_ = 0;
    GLuint sampler_ = 0; // the world's texture filtering when the preset differs from the textures' own
    GLuint emptyVao_ = 0;
    GLuint groundTexture_ = 0;
    std::vector<Shape> opaque_, clear_;
    BlobShadows blobs_;
    std::map<const void*, std::vector<TerrainChunk>> terrains_; // by the collider's samples
    glm::mat4 view_{1.0f};
    glm::mat4 viewProjection_{1.0f};
    Vector3 cameraPosition_;
};

} // namespace th::gl
