#pragma once
// Inside the GL renderer: the soft dark discs under objects whose MeshRenderer casts a shadow,
// all of a frame's in one draw of blended quads laid on the ground under each (its slope from
// a ray down), so a forest of them costs one draw. A static object's disc is found once: the
// ground under something that never moves does not change.

#include "engine/core/Math.h"
#include "engine/render/gl/GlProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace th {
class MeshRenderer;
}

namespace th::gl {

class BlobShadows {
public:
    BlobShadows() = default;
    BlobShadows(const BlobShadows&) = delete;
    BlobShadows& operator=(const BlobShadows&) = delete;
    ~BlobShadows();
    bool Init(std::string& error);
    void Clear() { vertices_.clear(); }
    // The shadow of `renderer`'s object; one marked static reuses the ground found the first time.
    void Add(const MeshRenderer& renderer, bool isStatic);
    // Over the opaque world, with the world pass's matrix; writes no depth.
    void Draw(const glm::mat4& viewProjection);
    // One quad, to compile the program's variant for the world's framebuffer before play.
    void WarmUp();
    void SceneChanged() { found_.clear(); }

    // Where a disc lies: its centre on the ground, the ground's normal, its half extents along
    // the object's forward and sideways directions, and how dark its middle is.
    struct Disc {
        glm::vec3 centre, normal, forward;
        float halfWidth = 0, halfLength = 0, strength = 0;
    };
    // Nothing (strength 0) when the object is too high above anything.
    static Disc Find(const MeshRenderer& renderer);

private:
    void Push(const Disc& disc);

    Program program_;
    GLint viewProjection_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    std::vector<float> vertices_; // x y z, u v, strength: six per quad
    struct Found {
        Disc disc;
        Vector3 at; // the renderer's position when it was found
    };
    std::unordered_map<const MeshRenderer*, Found> found_;
};

} // namespace th::gl
