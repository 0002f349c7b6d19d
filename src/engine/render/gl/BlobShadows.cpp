#include "engine/render/gl/BlobShadows.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/Shaders.h"
#include "engine/render/gl/ShapeGeometry.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>

namespace th::gl {

namespace {
constexpr int kFloatsPerVertex = 6;
constexpr float kDarkest = 0.55f; // alpha in the middle of a shadow on the ground
constexpr float kLift = 0.03f;    // metres above the ground, against flicker with it

// The first solid box on the object or under it: a body's outline (a trigger reaches ahead).
const BoxCollider* SolidBox(const GameObject& o) {
    for (BoxCollider* box : o.GetComponentsInChildren<BoxCollider>())
        if (!box->isTrigger()) return box;
    return nullptr;
}
} // namespace

BlobShadows::~BlobShadows() {
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool BlobShadows::Init(std::string& error) {
    program_ = Program::Build(kBlobVertex, kBlobFragment, error);
    if (!program_.id()) return false;
    viewProjection_ = program_.Uniform("uViewProjection");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);
    return true;
}

BlobShadows::Disc BlobShadows::Find(const MeshRenderer& r) {
    const GameObject& o = r.gameObject();
    const Transform& t = r.transform();
    Vector3 extent = Vector3::Scale(r.boundsSize, t.lossyScale());
    Vector3 centre = t.TransformPoint(r.boundsCenter);
    // A body's outline is its box collider's; anything else (a tree's crown, a barrel) its own.
    float width = extent.x, length = extent.z;
    if (const BoxCollider* box = SolidBox(o)) {
        Vector3 s = Vector3::Scale(box->size(), box->transform().lossyScale());
        width = s.x;
        length = s.z;
    }
    width = std::max(width * 1.35f, 0.6f);
    length = std::max(length * 1.35f, 0.6f);
    // It fades as the object rises off the ground; a wide one's shadow stays longer.
    float fade = 3.0f + std::max(width, length);
    float bottom = centre.y - extent.y / 2;
    // The ground is the first thing below that is not the object itself, its body or what it
    // hangs from (a crown's trunk): such a hit looks again from just under it.
    const Rigidbody* body = o.GetComponentInParent<Rigidbody>();
    Vector3 from = centre;
    float reach = (centre.y - bottom) + fade;
    RaycastHit hit;
    for (int tries = 0; tries < 4 && Physics::Raycast(from, {0, -1, 0}, reach, hit); ++tries) {
        bool own = (body && hit.rigidbody == body) || t.IsChildOf(hit.collider->transform());
        if (!own) {
            float strength =
                kDarkest * std::clamp(1.0f - std::max(bottom - hit.point.y, 0.0f) / fade, 0.0f, 1.0f);
            glm::vec3 n = glm::normalize(V(hit.normal));
            glm::vec3 f = V(t.forward());
            f -= n * glm::dot(f, n);
            if (glm::length(f) < 1e-3f) f = glm::cross(n, glm::vec3(1, 0, 0));
            return {V(hit.point) + n * kLift, n, glm::normalize(f), width / 2, length / 2, strength};
        }
        reach -= (from.y - hit.point.y) + 0.01f;
        from = hit.point - Vector3{0, 0.01f, 0};
    }
    return {};
}

void BlobShadows::Add(const MeshRenderer& renderer, bool isStatic) {
    if (!isStatic) {
        Push(Find(renderer));
        return;
    }
    // Kept only once found: before the physics world holds the ground, nothing is under it. The
    // position tells a renderer made where a destroyed one was from that one.
    Vector3 at = renderer.transform().position();
    auto it = found_.find(&renderer);
    if (it == found_.end() || it->second.at != at) {
        Found found{Find(renderer), at};
        if (found.disc.strength <= 0) return;
        it = found_.insert_or_assign(&renderer, found).first;
    }
    Push(it->second.disc);
}

void BlobShadows::Push(const Disc& d) {
    if (d.strength <= 0.01f) return;
    glm::vec3 side = glm::cross(d.normal, d.forward) * d.halfWidth, ahead = d.forward * d.halfLength;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i : {0, 1, 2, 0, 2, 3}) {
        float u = corners[i][0], v = corners[i][1];
        glm::vec3 p = d.centre + side * u + ahead * v;
        vertices_.insert(vertices_.end(), {p.x, p.y, p.z, u, v, d.strength});
    }
}

void BlobShadows::Draw(const glm::mat4& viewProjection) {
    if (vertices_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -1);
    program_.Use();
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size() / kFloatsPerVertex));
    glBindVertexArray(0);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void BlobShadows::WarmUp() {
    Clear();
    Push({glm::vec3(0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1), 1, 1, 0.5f});
    Draw(glm::mat4(1.0f));
    Clear();
}

} // namespace th::gl
