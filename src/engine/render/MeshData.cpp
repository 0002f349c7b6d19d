/*
 * Builds vertex and index lists for primitive shapes in plain memory. Box and Plane append flat
 * faces through Quad; Cylinder, Sphere and Capsule describe a profile of rings that Revolve sweeps
 * about Y, and Cylinder closes its ends with Disc. These helpers offset their indices by the
 * vertices already present, so several can append to one mesh. Heightfield is HeightfieldPatch run
 * over the whole grid at full detail.
 */
#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>

namespace th {
namespace {

// Its texture once across it, or one repeat every `tile` metres when tile > 0.
void Quad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n, float tile = 0) {
    auto base = uint32_t(m.vertices.size());
    // Texture coordinates above 1 make the repeats: an edge of 6 m with tile 4 runs from 0 to 1.5.
    float u = tile > 0 ? (b - a).Length() / tile : 1, v = tile > 0 ? (d - a).Length() / tile : 1;
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {u, 0}});
    m.vertices.push_back({c, n, {u, v}});
    m.vertices.push_back({d, n, {0, v}});
    // Both triangles keep the order a, b, c, d, so the corners must be passed counter-clockwise
    // seen from the side n points to.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

// A surface of revolution about Y: rings of (radius, y, normal) profiles, bottom to top.
struct Ring {
    float radius, y, normalX, normalY;
};

// Needs at least two rings, because v divides by rings.size() - 1, and needs them bottom to top,
// because the winding below faces outward only in that order.
void Revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
    segments = std::max(segments, 3);
    auto base = uint32_t(m.vertices.size());
    // Each ring gets segments + 1 vertices: the last repeats the first one's position but has u =
    // 1 instead of 0, so the texture does not run backwards across the seam.
    for (size_t r = 0; r < rings.size(); ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * kPi * float(s) / float(segments);
            float cx = std::cos(a), sz = std::sin(a);
            const Ring& g = rings[r];
            m.vertices.push_back({{g.radius * cx, g.y, g.radius * sz},
                                  Vector3{g.normalX * cx, g.normalY, g.normalX * sz}.Normalized(),
                                  {float(s) / float(segments), float(r) / float(rings.size() - 1)}});
        }
    auto row = uint32_t(segments + 1);
    for (uint32_t r = 0; r + 1 < rings.size(); ++r)
        for (uint32_t s = 0; s < uint32_t(segments); ++s) {
            // a and b are neighbours on one ring, c and d the same two on the ring above. With 20
            // segments a row is 21 vertices, so c = a + 21.
            uint32_t a = base + r * row + s, b = a + 1, c = a + row, d = c + 1;
            for (uint32_t i : {a, c, b, b, c, d})
                m.indices.push_back(i);
        }
}

void Disc(MeshData& m, float radius, float y, int segments, bool up) {
    auto centre = uint32_t(m.vertices.size());
    Vector3 n{0, up ? 1.0f : -1.0f, 0};
    m.vertices.push_back({{0, y, 0}, n, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
        float a = 2 * kPi * float(s) / float(segments);
        m.vertices.push_back({{radius * std::cos(a), y, radius * std::sin(a)},
                              n,
                              {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)}});
    }
    for (int s = 0; s < segments; ++s) {
        // The rim starts right after the centre vertex, and its last vertex repeats the first, so
        // b = a + 1 needs no wrap-around.
        uint32_t a = centre + 1 + uint32_t(s), b = a + 1;
        if (up)
            m.indices.insert(m.indices.end(), {centre, b, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

} // namespace

MeshData MeshData::Box(Vector3 size, float tile) {
    MeshData m;
    Vector3 h = size * 0.5f;
    float x = h.x, y = h.y, z = h.z;
    Quad(m, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, {0, 0, 1}, tile);
    Quad(m, {x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {0, 0, -1}, tile);
    Quad(m, {x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}, {1, 0, 0}, tile);
    Quad(m, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-1, 0, 0}, tile);
    Quad(m, {-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}, {0, 1, 0}, tile);
    Quad(m, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {0, -1, 0}, tile);
    return m;
}

MeshData MeshData::Cylinder(float radius, float height, int segments) {
    MeshData m;
    float h = height * 0.5f;
    Revolve(m, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
    // Disc does not clamp segments itself, so the same minimum as in Revolve is applied here to
    // keep the caps' rims on the wall's. The caps have their own vertices, which keeps the edge
    // sharply shaded.
    Disc(m, radius, h, std::max(segments, 3), true);
    Disc(m, radius, -h, std::max(segments, 3), false);
    return m;
}

MeshData MeshData::Sphere(float radius, int rings, int segments) {
    MeshData m;
    std::vector<Ring> profile;
    rings = std::max(rings, 2);
    for (int r = 0; r <= rings; ++r) {
        // Latitude runs from -90 to 90 degrees; with the minimum of 2 rings the profile is pole,
        // equator, pole. On a unit circle the position is also the normal, hence the repeated
        // cosine and sine.
        float a = -kPi / 2 + kPi * float(r) / float(rings);
        profile.push_back({radius * std::cos(a), radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    Revolve(m, profile, segments);
    return m;
}

MeshData MeshData::Capsule(float radius, float height, int rings, int segments) {
    MeshData m;
    // Half the straight part between the caps: height 2 and radius 0.5 give 0.5. A height below
    // twice the radius gives 0, which leaves a sphere.
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Ring> profile;
    rings = std::max(rings, 1);
    for (int r = 0; r <= rings; ++r) {
        float a = -kPi / 2 + kPi / 2 * float(r) / float(rings);
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    // The equator is added a second time, now at +half; the band between the two equal rings forms
    // the straight wall.
    for (int r = 0; r <= rings; ++r) {
        float a = kPi / 2 * float(r) / float(rings);
        profile.push_back({radius * std::cos(a), half + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    Revolve(m, profile, segments);
    return m;
}

MeshData MeshData::Plane(float sizeX, float sizeZ) {
    MeshData m;
    float x = sizeX * 0.5f, z = sizeZ * 0.5f;
    Quad(m, {-x, 0, z}, {x, 0, z}, {x, 0, -z}, {-x, 0, -z}, {0, 1, 0});
    return m;
}

MeshData MeshData::Heightfield(int width, int depth, float cellSize, const std::vector<float>& heights) {
    // The larger dimension is enough cells to cross both axes, as the patch stops at the last
    // sample of each.
    return HeightfieldPatch(width, depth, cellSize, heights, 0, 0, std::max(width, depth), 1, 0);
}

MeshData MeshData::HeightfieldPatch(int width, int depth, float cellSize, const std::vector<float>& heights,
                                    int x0, int z0, int cells, int step, float skirt) {
    MeshData m;
    // Bad sizes or a start on or past the last sample return an empty mesh, so the code below can
    // count on at least one cell each way.
    if (width < 2 || depth < 2 || heights.size() != size_t(width) * size_t(depth) || step < 1 || x0 < 0 ||
        z0 < 0 || x0 >= width - 1 || z0 >= depth - 1 || cells < 1)
        return m;
    // Clamping lets the normals of border vertices ask for a neighbour outside the field; they get
    // the border sample instead.
    auto at = [&](int x, int z) {
        x = std::clamp(x, 0, width - 1);
        z = std::clamp(z, 0, depth - 1);
        return heights[size_t(z) * size_t(width) + size_t(x)];
    };
    // The samples used, along each axis: every step-th, and always the patch's last one.
    auto samples = [&](int from, int limit) {
        std::vector<int> out;
        // Pushing the last sample separately makes the patch reach its full edge when step does
        // not divide cells: from 0 with 10 cells and step 4 the samples are 0, 4, 8, 10.
        int last = std::min(from + cells, limit - 1);
        for (int v = from; v < last; v += step)
            out.push_back(v);
        out.push_back(last);
        return out;
    };
    std::vector<int> xs = samples(x0, width), zs = samples(z0, depth);
    int nx = int(xs.size());
    auto vertex = [&](int x, int z) {
        // The slope is taken from the samples one cell away, not step cells away, so a vertex
        // shared by a fine and a coarse patch gets the same normal in both.
        Vector3 n = Vector3{(at(x - 1, z) - at(x + 1, z)) / (2 * cellSize), 1,
                            (at(x, z - 1) - at(x, z + 1)) / (2 * cellSize)}
                        .Normalized();
        // One texture repeat every 4 m: the ground's texture stays sharp near the camera.
        m.vertices.push_back({{float(x) * cellSize, at(x, z), float(z) * cellSize},
                              n,
                              {float(x) * cellSize / 4, float(z) * cellSize / 4}});
    };
    for (int z : zs)
        for (int x : xs)
            vertex(x, z);
    for (size_t j = 0; j + 1 < zs.size(); ++j)
        for (size_t k = 0; k + 1 < xs.size(); ++k) {
            auto i = [&](size_t dx, size_t dz) { return uint32_t((j + dz) * size_t(nx) + (k + dx)); };
            m.indices.insert(m.indices.end(), {i(0, 0), i(0, 1), i(1, 0), i(1, 0), i(0, 1), i(1, 1)});
        }
    if (skirt <= 0) return m;
    // The rim, once round, as indices of the top vertices.
    std::vector<uint32_t> rim;
    size_t nz = zs.size();
    // The four loops walk the near row, the right column, the far row backwards and the left
    // column back to the start. A 3 x 3 patch gives 0, 1, 2, 5, 8, 7, 6, 3, 0; the repeated 0
    // closes the last wall.
    for (size_t k = 0; k < size_t(nx); ++k)
        rim.push_back(uint32_t(k));
    for (size_t j = 1; j < nz; ++j)
        rim.push_back(uint32_t(j * size_t(nx) + size_t(nx) - 1));
    for (size_t k = size_t(nx) - 1; k-- > 0;)
        rim.push_back(uint32_t((nz - 1) * size_t(nx) + k));
    for (size_t j = nz - 1; j-- > 0;)
        rim.push_back(uint32_t(j * size_t(nx)));
    for (size_t r = 0; r + 1 < rim.size(); ++r) {
        uint32_t a = rim[r], b = rim[r + 1];
        auto base = uint32_t(m.vertices.size());
        for (uint32_t top : {a, b}) {
            // This must be a copy: push_back may move the array, and a reference into it would
            // then dangle.
            MeshVertex v = m.vertices[top];
            v.position.y -= skirt;
            m.vertices.push_back(v);
        }
        uint32_t a2 = base, b2 = base + 1;
        // The same two triangles appear in both windings, so culling leaves one pair whichever
        // side is viewed.
        m.indices.insert(m.indices.end(), {a, a2, b, b, a2, b2, a, b, a2, b, b2, a2});
    }
    return m;
}

} // namespace th
