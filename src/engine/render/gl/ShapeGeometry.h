#pragma once
// Inside the GL renderer: the mesh a MeshRenderer's primitive shape is drawn with and where it
// sits. Unit shapes (a box, cylinder and sphere of size 1, a 1 x 1 plane) are shared by every
// size and stretched by the local matrix; a capsule is built at its size, since stretching
// would flatten its round caps, and so is a box whose texture repeats by the metre.

#include "engine/core/Math.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"

#include <glm/mat4x4.hpp>

#include <optional>
#include <string>

namespace th {
class Transform;
} // namespace th

namespace th::gl {

inline glm::vec3 V(Vector3 v) {
    return {v.x, v.y, v.z};
}

// The object's world matrix, built from the same axes the Transform reports.
glm::mat4 WorldOf(const Transform& t);

struct ShapeGeometry {
    std::string key; // the same key for the same mesh
    MeshData (*make)(const ShapeGeometry& self);
    float radius = 0, height = 0; // the capsule's
    Vector3 size{0, 0, 0};        // a tiled box's, and its metres per repeat
    float tile = 0;
    glm::mat4 local{1.0f};        // the mesh into the renderer's local metres
};

// Box, Cylinder, Sphere or Plane at size 1, with no local matrix; Terrain is not one.
ShapeGeometry UnitGeometry(MeshShape shape);
// Height is the whole length along Y, caps included.
ShapeGeometry CapsuleGeometry(float radius, float height);
// Whether the renderer is drawn with its texture: not one repeated by the metre when the
// quality leaves those out (QualityPreset::tiledTextures).
bool DrawsTexture(const MeshRenderer& renderer, bool tiledTextures);
// Nothing for a terrain, which is drawn from its collider's samples.
std::optional<ShapeGeometry> GeometryOf(const MeshRenderer& renderer);

} // namespace th::gl
