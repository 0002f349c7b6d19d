/*
 * Builds the view and projection matrices from a camera's transform and lens values.
 */
#include "engine/render/ViewMath.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

namespace th {

glm::mat4 ViewMatrix(const Camera& camera) {
    const Transform& t = camera.transform();
    Vector3 p = t.position();
    Vector3 r = t.right(), u = t.up(), f = t.forward();
    // Rows are the camera's axes (its rotation inverted), then Z is mirrored for GL.
    glm::mat4 view(1.0f);
    // glm indexes columns first, so each assignment gathers one world component of all three axes.
    view[0] = {r.x, u.x, -f.x, 0};
    view[1] = {r.y, u.y, -f.y, 0};
    view[2] = {r.z, u.z, -f.z, 0};
    // With the camera at z = -10 facing +Z, the world origin lands at eye z = -10, in front for
    // GL.
    view[3] = {-Vector3::Dot(r, p), -Vector3::Dot(u, p), Vector3::Dot(f, p), 1};
    return view;
}

glm::mat4 ProjectionMatrix(const Camera& camera, float farLimit) {
    return glm::perspective(glm::radians(camera.fieldOfView), camera.aspect, camera.nearClip,
                            std::min(camera.farClip, farLimit));
}

} // namespace th
