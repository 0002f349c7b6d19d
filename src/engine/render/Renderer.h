#pragma once
// Something drawn in the 3D world, with the box it occupies (local to its object). Whether it
// is visible to any camera is the frustum test of every enabled camera, in a window and
// headless alike. What it looks like comes with the concrete renderers (meshes).

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace th {

class Renderer : public Behaviour {
public:
    Vector3 boundsCenter{0, 0, 0};
    Vector3 boundsSize{1, 1, 1};

    // Enabled, on an active object, and inside at least one enabled camera's view.
    bool isVisible() const;
    // The same test for any local box on an object (the GL renderer's stand-in shapes for
    // colliders use it, so they are culled exactly as renderers are).
    static bool BoxVisible(const Transform& transform, Vector3 localCenter, Vector3 localSize);
    // The same for a box along the world's axes (centre and half extents, metres).
    static bool WorldBoxVisible(Vector3 center, Vector3 halfExtents);
    void Reflect(Fields& f) override;
};

} // namespace th
