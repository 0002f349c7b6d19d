/*
 * Derives a mesh's bounds from its shape and keeps its reflected values in range. UpdateBounds
 * overwrites the boundsCenter and boundsSize that Renderer::Reflect handles, so for a mesh the
 * values that count come from shape, size and center.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/TerrainCollider.h"

#include <algorithm>

namespace th {

void MeshRenderer::UpdateBounds() {
    boundsCenter = center;
    switch (shape) {
    case MeshShape::Box:
        boundsSize = size;
        break;
    case MeshShape::Cylinder:
        boundsSize = {size.x, size.y, size.x};
        break;
    case MeshShape::Capsule:
        boundsSize = {size.x, std::max(size.y, size.x), size.x};
        break;
    case MeshShape::Sphere:
        boundsSize = {size.x, size.x, size.x};
        break;
    case MeshShape::Plane:
        boundsSize = {size.x, 0.01f, size.z};
        break;
    case MeshShape::Terrain: {
        auto* terrain = gameObject().GetComponent<TerrainCollider>();
        // With no heights yet the box has no size; UpdateBounds has to run again once the collider
        // has them.
        if (!terrain || terrain->heights().empty()) {
            boundsSize = {0, 0, 0};
            break;
        }
        auto [lo, hi] = std::minmax_element(terrain->heights().begin(), terrain->heights().end());
        float w = float(terrain->width() - 1) * terrain->cellSize(),
              d = float(terrain->depth() - 1) * terrain->cellSize();
        // The heightfield starts at its corner, so `center` is ignored: 101 samples 2 m apart span
        // 200 m and centre on 100.
        boundsCenter = {w / 2, (*lo + *hi) / 2, d / 2};
        boundsSize = {w, std::max(*hi - *lo, 0.01f), d};
        break;
    }
    }
}

void MeshRenderer::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("shape", shape);
    // An out-of-range number becomes the nearest shape, so 9 reads as Terrain; the upper limit
    // must follow MeshShape's last value.
    shape = MeshShape(std::clamp(int(shape), 0, 5));
    f("size", size);
    f("center", center);
    f("color", color);
    f("texture", texture);
    f("textureTile", textureTile);
    textureTile = std::max(textureTile, 0.0f);
    f("castShadow", castShadow);
    f("roughness", roughness);
    roughness = std::clamp(roughness, 0.0f, 1.0f);
    f("emissive", emissive);
    emissive = std::clamp(emissive, 0.0f, 1.0f);
    f("static", isStatic);
}

} // namespace th
