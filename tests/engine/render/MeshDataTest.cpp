// The renderer culls back faces, so every primitive must wind its triangles counter-clockwise
// seen from outside: the face normal by winding has to agree with the normals it carries.

#include "engine/render/MeshData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace th::test {
namespace {

struct MeshCase {
    const char* name;
    std::function<MeshData()> make;
};
void PrintTo(const MeshCase& c, std::ostream* os) {
    *os << c.name;
}

class MeshWinding : public ::testing::TestWithParam<MeshCase> {};

TEST_P(MeshWinding, TrianglesFaceTheWayTheirNormalsPoint) {
    MeshData m = GetParam().make();
    ASSERT_FALSE(m.indices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    int faces = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const MeshVertex& a = m.vertices[m.indices[i]];
        const MeshVertex& b = m.vertices[m.indices[i + 1]];
        const MeshVertex& c = m.vertices[m.indices[i + 2]];
        Vector3 face = Vector3::Cross(b.position - a.position, c.position - a.position);
        if (face.Length() < 1e-6f) continue; // the collapsed triangles at a sphere's poles
        ++faces;
        EXPECT_GT(Vector3::Dot(face, a.normal + b.normal + c.normal), 0)
            << "triangle " << i / 3 << " is wound inwards";
    }
    EXPECT_GT(faces, 0);
}

std::vector<float> Hills() {
    std::vector<float> h(5 * 4);
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = float((i * 7) % 5) * 0.6f;
    return h;
}

INSTANTIATE_TEST_SUITE_P(
    , MeshWinding,
    ::testing::Values(MeshCase{"Box",
                               [] {
                                   return MeshData::Box({1, 2, 3});
                               }},
                      MeshCase{"Cylinder", [] { return MeshData::Cylinder(0.5f, 2); }},
                      MeshCase{"Sphere", [] { return MeshData::Sphere(1); }},
                      MeshCase{"Capsule", [] { return MeshData::Capsule(0.4f, 2); }},
                      MeshCase{"Plane", [] { return MeshData::Plane(4, 2); }},
                      MeshCase{"Heightfield", [] { return MeshData::Heightfield(5, 4, 2, Hills()); }},
                      MeshCase{"CoarsePatch",
                               [] { return MeshData::HeightfieldPatch(5, 4, 2, Hills(), 1, 0, 3, 2, 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A box tiled by the metre repeats its texture along each face as many times as the face has
// tiles: a road strip 6 m wide and 30 m long shows its markings once across and five times along.
TEST(BoxTexture, RepeatsOncePerTileAlongEachFace) {
    struct Case {
        const char* name;
        float tile;
        Vector2 topFace; // the largest u and v on the +Y face
    };
    for (const Case& c : {Case{"Stretched", 0, {1, 1}}, Case{"Tiled", 6, {1, 5}}}) {
        MeshData m = MeshData::Box({6, 0.02f, 30}, c.tile);
        Vector2 most{0, 0};
        for (const MeshVertex& v : m.vertices)
            if (v.normal.y > 0.5f) most = {std::max(most.x, v.uv.x), std::max(most.y, v.uv.y)};
        EXPECT_NEAR(most.x, c.topFace.x, 1e-4f) << c.name;
        EXPECT_NEAR(most.y, c.topFace.y, 1e-4f) << c.name;
    }
}

// A terrain chunk: its top vertices are the field's own samples (every step-th, and the
// chunk's last row and column, so neighbours meet), and each rim vertex has a skirt vertex
// right below it.
TEST(HeightfieldPatch, SamplesTheFieldAndHangsASkirt) {
    std::vector<float> h(9 * 9);
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = float((i * 5) % 7) * 0.5f;
    struct Case {
        const char* name;
        int x0, z0, cells, step;
        std::vector<int> samples; // along each axis, from the patch's corner
    };
    for (const Case& c :
         {Case{"Full", 0, 0, 4, 1, {0, 1, 2, 3, 4}}, Case{"Coarse", 4, 0, 4, 2, {0, 2, 4}},
          Case{"ClampedAtTheEdge", 4, 4, 8, 4, {0, 4}}, Case{"OddStep", 0, 4, 4, 3, {0, 3, 4}}}) {
        MeshData m = MeshData::HeightfieldPatch(9, 9, 2, h, c.x0, c.z0, c.cells, c.step, 1.5f);
        size_t n = c.samples.size(), top = n * n, rim = 4 * (n - 1);
        ASSERT_EQ(m.vertices.size(), top + 2 * rim) << c.name;
        for (size_t j = 0; j < n; ++j)
            for (size_t k = 0; k < n; ++k) {
                int x = c.x0 + c.samples[k], z = c.z0 + c.samples[j];
                Vector3 p = m.vertices[j * n + k].position;
                EXPECT_EQ(p, (Vector3{float(x) * 2, h[size_t(z) * 9 + size_t(x)], float(z) * 2}))
                    << c.name << " sample " << x << "," << z;
            }
        for (size_t i = top; i < m.vertices.size(); ++i) {
            Vector3 skirt = m.vertices[i].position;
            bool below = false;
            for (size_t t = 0; t < top; ++t) {
                Vector3 p = m.vertices[t].position;
                below = below || (p.x == skirt.x && p.z == skirt.z && p.y - 1.5f == skirt.y);
            }
            EXPECT_TRUE(below) << c.name << ": skirt vertex " << i << " hangs under no rim vertex";
        }
        EXPECT_EQ(m.indices.size(), 6 * (n - 1) * (n - 1) + 12 * rim) << c.name;
    }
}

} // namespace
} // namespace th::test
