// The renderer culls back faces, so every primitive must wind its triangles counter-clockwise
// seen from outside: the face normal by winding has to agree with the normals it carries.

#include "engine/render/MeshData.h"

#include <gtest/gtest.h>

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

INSTANTIATE_TEST_SUITE_P(, MeshWinding,
                         ::testing::Values(MeshCase{"Box", [] { return MeshData::Box({1, 2, 3}); }},
                                           MeshCase{"Cylinder", [] { return MeshData::Cylinder(0.5f, 2); }},
                                           MeshCase{"Sphere", [] { return MeshData::Sphere(1); }},
                                           MeshCase{"Capsule", [] { return MeshData::Capsule(0.4f, 2); }},
                                           MeshCase{"Plane", [] { return MeshData::Plane(4, 2); }},
                                           MeshCase{"Heightfield",
                                                    [] { return MeshData::Heightfield(5, 4, 2, Hills()); }}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
