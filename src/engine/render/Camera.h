#pragma once
// A viewpoint that renders the scene: a perspective camera looking along its object's +Z with
// +Y up. Renderers ask it whether a box is inside its view (the frustum test), the same in the
// window and headless, so "visible to any camera" means one thing everywhere.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace th {

class Camera : public Behaviour {
public:
    float fieldOfView = 60; // vertical, degrees
    float nearClip = 0.3f;  // metres
    float farClip = 1000;   // metres
    // Width over height of what it renders; the window sets it from its size.
    float aspect = 16.0f / 9.0f;
    int depth = 0; // the one with the highest depth draws last (on top)

    // True if any part of the world-space box (centre, half extents along the world axes) may
    // be inside the view. Conservative: a box near a frustum corner can read visible.
    bool Sees(Vector3 center, Vector3 halfExtents) const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& All();
};

} // namespace th
