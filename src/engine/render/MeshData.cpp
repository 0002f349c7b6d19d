#include "engine/render/MeshData.h"

#include <algorithm>
#include <cmath>

namespace th {
namespace {

void Quad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    auto base = uint32_t(m.vertices.size());
    m.vertices.push_back({a, n, {0, 0}});
    m.vertices.push_back({b, n, {1, 0}});
    m.vertices.push_back({c, n, {1, 1}});
    m.vertices.push_back({d, n, {0, 1}});
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        m.indices.push_back(base + i);
}

// A surface of revolution about Y: rings of (radius, y, normal) profiles, bottom to top.
struct Ring {
    float radius, y, normalX, normalY;
};

void Revolve(MeshData& m, const std::vector<Ring>& rings, int segments) {
    segments = std::max(segments, 3);
    auto base = uint32_t(m.vertices.size());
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
        uint32_t a = centre + 1 + uint32_t(s), b = a + 1;
        if (up)
            m.indices.insert(m.indices.end(), {centre, b, a});
        else
            m.indices.insert(m.indices.end(), {centre, a, b});
    }
}

} // namespace

MeshData MeshData::Box(Vector3 size) {
    MeshData m;
    Vector3 h = size * 0.5f;
    float x = h.x, y = h.y, z = h.z;
    Quad(m, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, {0, 0, 1});
    Quad(m, {x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {0, 0, -1});
    Quad(m, {x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}, {1, 0, 0});
    Quad(m, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-1, 0, 0});
    Quad(m, {-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}, {0, 1, 0});
    Quad(m, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {0, -1, 0});
    return m;
}

MeshData MeshData::Cylinder(float radius, float height, int segments) {
    MeshData m;
    float h = height * 0.5f;
    Revolve(m, {{radius, -h, 1, 0}, {radius, h, 1, 0}}, segments);
    Disc(m, radius, h, std::max(segments, 3), true);
    Disc(m, radius, -h, std::max(segments, 3), false);
    return m;
}

MeshData MeshData::Sphere(float radius, int rings, int segments) {
    MeshData m;
    std::vector<Ring> profile;
    rings = std::max(rings, 2);
    for (int r = 0; r <= rings; ++r) {
        float a = -kPi / 2 + kPi * float(r) / float(rings);
        profile.push_back({radius * std::cos(a), radius * std::sin(a), std::cos(a), std::sin(a)});
    }
    Revolve(m, profile, segments);
    return m;
}

MeshData MeshData::Capsule(float radius, float height, int rings, int segments) {
    MeshData m;
    float half = std::max(height * 0.5f - radius, 0.0f);
    std::vector<Ring> profile;
    rings = std::max(rings, 1);
    for (int r = 0; r <= rings; ++r) {
        float a = -kPi / 2 + kPi / 2 * float(r) / float(rings);
        profile.push_back({radius * std::cos(a), -half + radius * std::sin(a), std::cos(a), std::sin(a)});
    }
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
    MeshData m;
    if (width < 2 || depth < 2 || heights.size() != size_t(width) * size_t(depth)) return m;
    auto at = [&](int x, int z) {
        x = std::clamp(x, 0, width - 1);
        z = std::clamp(z, 0, depth - 1);
        return heights[size_t(z) * size_t(width) + size_t(x)];
    };
    for (int z = 0; z < depth; ++z)
        for (int x = 0; x < width; ++x) {
            Vector3 n = Vector3{(at(x - 1, z) - at(x + 1, z)) / (2 * cellSize), 1,
                                (at(x, z - 1) - at(x, z + 1)) / (2 * cellSize)}
                            .Normalized();
            // One texture repeat every 4 m: the ground's texture stays sharp near the camera.
            m.vertices.push_back({{float(x) * cellSize, at(x, z), float(z) * cellSize},
                                  n,
                                  {float(x) * cellSize / 4, float(z) * cellSize / 4}});
        }
    for (int z = 0; z + 1 < depth; ++z)
        for (int x = 0; x + 1 < width; ++x) {
            auto i = [&](int dx, int dz) { return uint32_t((z + dz) * width + (x + dx)); };
            m.indices.insert(m.indices.end(), {i(0, 0), i(0, 1), i(1, 0), i(1, 0), i(0, 1), i(1, 1)});
        }
    return m;
}

} // namespace th
