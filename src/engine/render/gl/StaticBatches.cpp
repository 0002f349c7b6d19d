/*
 * Merges still meshes into shared vertex buffers and keeps them until the set of meshes or the
 * texture setting changes. The caller passes each candidate to Take, then calls Settle once, which
 * rebuilds if needed and empties the taken list for the next round. Rebuild groups the taken
 * renderers by square and material and writes their vertices in world space. The batches point at
 * meshes named "batch:", so both are dropped together.
 */
#include "engine/render/gl/StaticBatches.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/ShapeGeometry.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <tuple>

namespace th::gl {
namespace {

constexpr float kSquare = 128; // metres: a terrain chunk's size

uint32_t ChainChanges(const Transform& t) {
    uint32_t sum = 0;
    for (const Transform* at = &t; at; at = at->parent())
        sum += at->changeCount();
    return sum;
}

// What one draw can share: the square and the material.
using BatchKey = std::tuple<int, int, float, float, float, float, std::string, float, float>;

BatchKey KeyOf(const MeshRenderer& r) {
    Vector3 at = r.transform().TransformPoint(r.boundsCenter);
    // The bounds centre picks the square, so a mesh that crosses an edge still belongs to one
    // batch. Rounding down matters below zero: x = -5 gives square -1, where a plain cast would
    // give 0 and join it to the other side.
    return {int(std::floor(at.x / kSquare)),
            int(std::floor(at.z / kSquare)),
            r.color.r,
            r.color.g,
            r.color.b,
            r.color.a,
            r.texture,
            r.roughness,
            r.emissive};
}

} // namespace

// Compares the renderer with what was recorded at the last rebuild. A new one asks for a rebuild;
// one that moved goes into moving_, which also asks for a rebuild so that its old copy leaves the
// batch.
bool StaticBatches::Take(const MeshRenderer& r) {
    if (moving_.count(&r)) return false;
    Member now{ChainChanges(r.transform()), r.transform().position()};
    auto it = members_.find(&r);
    if (it != members_.end() && (it->second.changes != now.changes || it->second.position != now.position)) {
        moving_.insert(&r);
        changed_ = true;
        return false;
    }
    if (it == members_.end()) changed_ = true;
    taken_.push_back(&r);
    return true;
}

const std::vector<StaticBatches::Batch>& StaticBatches::Settle() {
    // Every renderer taken was a member and as many were taken as there are: the same set.
    if (changed_ || taken_.size() != members_.size()) Rebuild();
    taken_.clear();
    changed_ = false;
    return batches_;
}

void StaticBatches::SceneChanged() {
    meshes_.DropPrefix("batch:");
    members_.clear();
    moving_.clear();
    taken_.clear();
    batches_.clear();
    changed_ = false;
}

void StaticBatches::Rebuild() {
    meshes_.DropPrefix("batch:");
    members_.clear();
    batches_.clear();
    std::map<BatchKey, std::vector<const MeshRenderer*>> groups;
    for (const MeshRenderer* r : taken_) {
        groups[KeyOf(*r)].push_back(r);
        members_[r] = {ChainChanges(r->transform()), r->transform().position()};
    }
    for (auto& [key, group] : groups) {
        MeshData merged;
        Batch batch;
        glm::vec3 lo(1e30f), hi(-1e30f);
        for (const MeshRenderer* r : group) {
            std::optional<ShapeGeometry> g = GeometryOf(*r);
            if (!g) continue;
            auto shape = shapes_.find(g->key);
            if (shape == shapes_.end()) shape = shapes_.emplace(g->key, g->make(*g)).first;
            glm::mat4 world = WorldOf(r->transform()) * g->local;
            // The inverse transpose keeps normals upright to their surface when the scale differs
            // between axes.
            glm::mat3 normal = glm::inverseTranspose(glm::mat3(world));
            // A mirroring matrix turns the winding the eye sees; the merged mesh is drawn unmirrored.
            bool mirrored = glm::determinant(glm::mat3(world)) < 0;
            // Indices are relative to their own shape: with 100 vertices already merged, index 3
            // becomes 103.
            auto base = uint32_t(merged.vertices.size());
            for (const MeshVertex& v : shape->second.vertices) {
                glm::vec3 p = glm::vec3(world * glm::vec4(V(v.position), 1));
                glm::vec3 n = glm::normalize(normal * V(v.normal));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
                merged.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, v.uv});
            }
            const std::vector<uint32_t>& indices = shape->second.indices;
            for (size_t i = 0; i + 2 < indices.size(); i += 3) {
                merged.indices.push_back(base + indices[i]);
                merged.indices.push_back(base + indices[i + (mirrored ? 2 : 1)]);
                merged.indices.push_back(base + indices[i + (mirrored ? 1 : 2)]);
            }
            batch.members.push_back(r);
        }
        if (batch.members.empty()) continue;
        const MeshRenderer& first = *batch.members.front();
        batch.color = first.color;
        batch.texture = DrawsTexture(first, tiledTextures_) ? textures_.File("textures", first.texture) : 0;
        batch.shininess = 1 - first.roughness;
        batch.emissive = first.emissive;
        glm::vec3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
        batch.center = {centre.x, centre.y, centre.z};
        batch.halfSize = {half.x, half.y, half.z};
        // The number is the batch's place in the list, and the shared prefix lets DropPrefix find
        // them all.
        batch.mesh = &meshes_.Upload("batch:" + std::to_string(batches_.size()), merged);
        batches_.push_back(std::move(batch));
    }
}

} // namespace th::gl
