/*
 * Decides whether boxes are in view. isVisible hands its local box to BoxVisible, which encloses
 * it in a world-aligned box, and WorldBoxVisible tries that against the cameras until one sees it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace th {

bool Renderer::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    return BoxVisible(transform(), boundsCenter, boundsSize);
}

bool Renderer::BoxVisible(const Transform& t, Vector3 localCenter, Vector3 localSize) {
    Vector3 center = t.TransformPoint(localCenter);
    // The world box around the rotated, scaled local box.
    Vector3 half = Vector3::Scale(localSize * 0.5f, t.lossyScale());
    Vector3 ax = t.right() * half.x, ay = t.up() * half.y, az = t.forward() * half.z;
    // Summing absolute axis components gives the enclosing half extents: a box with halves of 1
    // turned 45 degrees about Y reaches 0.71 + 0.71 = 1.41 along X and Z.
    Vector3 extents{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                    std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                    std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return WorldBoxVisible(center, extents);
}

bool Renderer::WorldBoxVisible(Vector3 center, Vector3 halfExtents) {
    // With no cameras the loop falls through and nothing is visible.
    for (const Camera* camera : Camera::All())
        if (camera->gameObject().activeInHierarchy() && camera->Sees(center, halfExtents)) return true;
    return false;
}

void Renderer::Reflect(Fields& f) {
    f("boundsCenter", boundsCenter);
    f("boundsSize", boundsSize);
}

} // namespace th
