#pragma once
// Triangle meshes built from primitives, in an object's local metres, centred on the origin
// (the heightfield starts at its corner, as TerrainCollider lays it out). Each vertex is a
// position, a normal and a texture coordinate. Triangles wind counter-clockwise seen from
// outside (from where their normals point): the renderer culls the other side. Pure data: the
// GL renderer uploads each shape and size once.

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace th {

struct MeshVertex {
    Vector3 position;
    Vector3 normal;
    Vector2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices; // three per triangle

    // size: the full extents along X, Y and Z. Each face shows its texture once, or with tile
    // > 0 once every tile metres (u along the face's first edge, v along its second; on the
    // top face u runs across X from -X, v along Z from +Z).
    static MeshData Box(Vector3 size, float tile = 0);
    // Along local Y; `segments` around (at least 3).
    static MeshData Cylinder(float radius, float height, int segments = 20);
    static MeshData Sphere(float radius, int rings = 12, int segments = 20);
    // height is the whole length along Y, caps included (at least 2 x radius).
    static MeshData Capsule(float radius, float height, int rings = 6, int segments = 16);
    // Facing +Y, sizeX by sizeZ.
    static MeshData Plane(float sizeX, float sizeZ);
    // width x depth samples cellSize apart; each cell split along the diagonal from sample
    // (x+1, z) to (x, z+1), as the collider splits it. Empty when the samples do not match.
    static MeshData Heightfield(int width, int depth, float cellSize, const std::vector<float>& heights);
    // The part of that heightfield from sample (x0, z0) across `cells` cells each way (fewer at
    // the far edges), every `step`-th sample (a coarser patch for far away), in the same local
    // metres and with the full field's normals. A skirt (metres, 0 for none) hangs a wall down
    // from every edge, seen from both sides, so a coarser neighbour leaves no crack.
    static MeshData HeightfieldPatch(int width, int depth, float cellSize, const std::vector<float>& heights,
                                     int x0, int z0, int cells, int step, float skirt);
};

} // namespace th
