#pragma once
// Inside the GL renderer: one camera's view of the 3D world into the bound framebuffer.
// Opaque meshes first, then blob shadows, then the sky at the far plane (only where nothing
// was drawn, so its fill cost is the uncovered pixels), then see-through shapes.

#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlTextures.h"

#include <glm/mat4x4.hpp>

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
    void SceneChanged() { meshes_.DropPrefix("terrain:"); }

private:
    struct Shape {
        const GpuMesh* mesh;
        glm::mat4 model;
        Color color;
        GLuint texture = 0;
        float shininess = 0.2f;
        float emissive = 0;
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
    const GpuMesh* Terrain(const TerrainCollider& terrain);
    GLuint GroundTexture();
    void DrawShapes(const std::vector<Shape>& shapes, const Lighting& lighting);

    Meshes& meshes_;
    Textures& textures_;
    Program lit_, sky_, blob_;
    GLuint emptyVao_ = 0;
    GLuint groundTexture_ = 0;
    std::vector<Shape> opaque_, clear_;
    std::vector<Blob> blobs_;
    glm::mat4 view_{1.0f};
    glm::mat4 viewProjection_{1.0f};
    Vector3 cameraPosition_;
};

} // namespace th::gl
