/*
 * Turns a collider and its object's scale into a Bullet shape with the scale already baked into
 * the dimensions. MakeShape drops the scale's signs and picks the shape kind; boxes, spheres,
 * capsules and cylinders also get a volume worked out from the clamped dimensions. Terrain takes
 * its own path, which adds a copy of the heights and an offset, and can end without a shape when
 * its data is unusable.
 */
#include "engine/physics/bullet/ShapeFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>
#include <cmath>

namespace th::bullet {
namespace {

// Degenerate sizes make Bullet divide by zero; a millimetre is small enough to mean "flat".
constexpr float kMinSize = 1e-3f;

// Takes the size without its sign and never below the minimum: -2 gives 2, and 0 gives 0.001.
float Positive(float v) {
    return std::max(std::fabs(v), kMinSize);
}

// A mirrored object has negative scale, but its shape is as large as the unmirrored one.
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Radius scale across an axis and length scale along it.
void AxisScales(Vector3 s, int axis, float& across, float& along) {
    float c[3] = {s.x, s.y, s.z};
    along = c[axis];
    // The other two axes are found by wrapping round. For scale (2, 3, 1) and axis 1, `along` is 3
    // and `across` is the larger of 1 and 2, since a round section has one radius.
    across = std::max(c[(axis + 1) % 3], c[(axis + 2) % 3]);
}

BuiltShape Terrain(TerrainCollider& terrain, Vector3 scale) {
    BuiltShape out;
    const std::string& name = terrain.gameObject().name();
    // Loading comes before the grid is read below. Without a heightmap name, the heights already
    // in the component are used.
    if (!terrain.heightmap().empty() && !terrain.LoadHeightmap()) return out;
    int w = terrain.width(), d = terrain.depth();
    const auto& h = terrain.heights();
    // Bullet reads width times depth samples through a bare pointer, so a shorter array would be
    // read past its end.
    if (w < 2 || d < 2 || h.size() != size_t(w) * size_t(d)) {
        Log::Error("TerrainCollider on " + name + ": " + std::to_string(h.size()) + " heights for a " +
                   std::to_string(w) + " x " + std::to_string(d) + " grid (needs at least 2 x 2); left out");
        return out;
    }
    if (!(terrain.cellSize() > 0)) {
        Log::Error("TerrainCollider on " + name + ": cellSize must be above 0; left out");
        return out;
    }
    // Bullet keeps a pointer to the samples, so the result carries its own copy, which must live
    // as long as the shape. Moving the vector keeps the buffer in place; copying it would not.
    out.heights = h;
    auto [lo, hi] = std::minmax_element(out.heights.begin(), out.heights.end());
    float minH = *lo, maxH = *hi;
    // The 1 makes y the up axis.
    auto shape = std::make_unique<btHeightfieldTerrainShape>(w, d, out.heights.data(), minH, maxH, 1, false);
    // Samples start one unit apart. With cellSize 2 and scale 1, five of them span 8 units, so the
    // x offset below is 4. Heights follow the object's y scale only.
    btVector3 scaling(terrain.cellSize() * scale.x, scale.y, terrain.cellSize() * scale.z);
    shape->setLocalScaling(scaling);
    // Bullet centres the grid on its bounding box; our origin is the corner sample at height 0.
    out.offset.setOrigin(btVector3(0.5f * float(w - 1) * scaling.x(), 0.5f * (minH + maxH) * scaling.y(),
                                   0.5f * float(d - 1) * scaling.z()));
    out.shape = std::move(shape);
    return out;
}

} // namespace

BuiltShape MakeShape(Collider& collider, Vector3 rawScale) {
    Vector3 s = Abs(rawScale);
    BuiltShape out;
    switch (collider.shape()) {
    case ColliderShape::Box: {
        Vector3 size = Vector3::Scale(Abs(static_cast<BoxCollider&>(collider).size()), s);
        btVector3 half(Positive(size.x) * 0.5f, Positive(size.y) * 0.5f, Positive(size.z) * 0.5f);
        out.shape = std::make_unique<btBoxShape>(half);
        out.volume = 8 * half.x() * half.y() * half.z();
        break;
    }
    case ColliderShape::Sphere: {
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 2, 3)
        // becomes 1.5.
        float r = Positive(static_cast<SphereCollider&>(collider).radius() * std::max({s.x, s.y, s.z}));
        out.shape = std::make_unique<btSphereShape>(r);
        out.volume = 4.0f / 3.0f * kPi * r * r * r;
        break;
    }
    case ColliderShape::Capsule: {
        auto& c = static_cast<CapsuleCollider&>(collider);
        // Clamped because AxisScales uses it as an array index.
        int axis = std::clamp(c.direction(), 0, 2);
        float across, along;
        AxisScales(s, axis, across, along);
        float r = Positive(c.radius() * across);
        // The collider's height includes both caps, while Bullet wants only the part between them:
        // height 2 with radius 0.5 leaves 1. A height below the diameter leaves 0, which is a
        // sphere.
        float cylinder = std::max(0.0f, c.height() * along - 2 * r);
        if (axis == 0)
            out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1)
            out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else
            out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
        break;
    }
    case ColliderShape::Cylinder: {
        auto& c = static_cast<CylinderCollider&>(collider);
        int axis = std::clamp(c.direction(), 0, 2);
        float across, along;
        AxisScales(s, axis, across, along);
        float r = Positive(c.radius() * across);
        // Bullet takes a cylinder as half extents of its bounding box, so the full height is
        // clamped first and then halved.
        float half = Positive(c.height() * along) * 0.5f;
        if (axis == 0)
            out.shape = std::make_unique<btCylinderShapeX>(btVector3(half, r, r));
        else if (axis == 1)
            out.shape = std::make_unique<btCylinderShape>(btVector3(r, half, r));
        else
            out.shape = std::make_unique<btCylinderShapeZ>(btVector3(r, r, half));
        out.volume = kPi * r * r * 2 * half;
        break;
    }
    case ColliderShape::Terrain:
        // Returns directly, with no volume worked out for terrain.
        return Terrain(static_cast<TerrainCollider&>(collider), s);
    }
    return out;
}

} // namespace th::bullet
