#pragma once
// A camera's matrices for OpenGL. Our world is left-handed (X right, Y up, Z forward) and a
// camera looks along its +Z; GL's eye space looks along -Z, so the view matrix mirrors Z. The
// projection maps nearClip..farClip (or farLimit, if nearer) to GL's clip space (-w..w on every
// axis). Pure maths: the
// tests check it against Camera::Sees without a GL context.

#include <glm/mat4x4.hpp>

namespace th {

class Camera;

glm::mat4 ViewMatrix(const Camera& camera);
glm::mat4 ProjectionMatrix(const Camera& camera, float farLimit = 1e30f);

} // namespace th
