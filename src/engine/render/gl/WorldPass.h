#pragma once
// Inside the GL renderer: one camera's view of the 3D world into the bound framebuffer.
// Opaque meshes first, near to far so hidden pixels are not shaded, then blob shadows, then the sky at the
// far plane (only where nothing was drawn, so its fill cost is the uncovered pixels), then see-through
// shapes.

#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextures.h"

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

struct Lighting;

class WorldPass {
public:
    WorldPass(Meshes& meshes, Textures& textures) : meshes_(meshes), textures_(textures) {}
    bool Init(std::string& error);
    // Adds the renderers it drew to `drawn`.
    void Draw(const Camera& camera, std::vector<const Renderer*>& drawn);
    void SceneChanged() {
        meshes_.DropPrefix("terrain:");
        terrains_.clear();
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
    };
    struct Blob {
        glm::mat4 model;
        float strength;
    };

    void Collect(const GameObject& object, std::vector<const Renderer*>& drawn);
    void AddMesh(const MeshRenderer& mesh);
    void AddStandIns(const GameObject& object);
    void AddSpot(const Light& light, Lighting& lighting);
    void AddBlob(const GameObject& object);
    const GpuMesh& Unit(int shape);
    const GpuMesh& Capsule(float radius, float height);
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
    void DrawShapes(const std::vector<Shape>& shapes, const Lighting& lighting);

    // The locations set for every shape, looked up once: a name lookup per draw was a
    // measurable part of a frame of a thousand shapes.
    struct ShapeUniforms {
        GLint model = -1, normalMatrix = -1, color = -1, textured = -1, shininess = -1, emissive = -1;
    };

    Meshes& meshes_;
    Textures& textures_;
    Program lit_, sky_, blob_;
    ShapeUniforms shapeUniforms_;
    GLint blobModel_ = -1, blobStrength_ = -1;
    GLuint emptyVao_ = 0;
    GLuint groundTexture_ = 0;
    std::vector<Shape> opaque_, clear_;
    std::vector<Blob> blobs_;
    std::map<const void*, std::vector<TerrainChunk>> terrains_; // by the collider's samples
    glm::mat4 view_{1.0f};
    glm::mat4 viewProjection_{1.0f};
    Vector3 cameraPosition_;
};

} // namespace th::gl
