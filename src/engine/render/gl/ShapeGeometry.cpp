#include "engine/render/gl/ShapeGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace th::gl {
namespace {

MeshData UnitBox(float, float) {
    return MeshData::Box({1, 1, 1});
}
MeshData UnitCylinder(float, float) {
    return MeshData::Cylinder(0.5f, 1);
}
MeshData UnitSphere(float, float) {
    return MeshData::Sphere(0.5f);
}
MeshData UnitPlane(float, float) {
    return MeshData::Plane(1, 1);
}
MeshData SizedCapsule(float radius, float height) {
    return MeshData::Capsule(radius, height);
}

} // namespace

glm::mat4 WorldOf(const Transform& t) {
    Vector3 r = t.right(), u = t.up(), f = t.forward(), p = t.position(), s = t.lossyScale();
    glm::mat4 m(1.0f);
    m[0] = glm::vec4(V(r) * s.x, 0);
    m[1] = glm::vec4(V(u) * s.y, 0);
    m[2] = glm::vec4(V(f) * s.z, 0);
    m[3] = glm::vec4(V(p), 1);
    return m;
}

ShapeGeometry UnitGeometry(MeshShape shape) {
    switch (shape) {
    case MeshShape::Cylinder:
        return {"unit:cylinder", UnitCylinder};
    case MeshShape::Sphere:
        return {"unit:sphere", UnitSphere};
    case MeshShape::Plane:
        return {"unit:plane", UnitPlane};
    default:
        return {"unit:box", UnitBox};
    }
}

ShapeGeometry CapsuleGeometry(float radius, float height) {
    return {"capsule:" + std::to_string(radius) + "," + std::to_string(height), SizedCapsule, radius, height};
}

std::optional<ShapeGeometry> GeometryOf(const MeshRenderer& r) {
    glm::mat4 at = glm::translate(glm::mat4(1.0f), V(r.center));
    ShapeGeometry g = UnitGeometry(r.shape);
    switch (r.shape) {
    case MeshShape::Box:
        g.local = glm::scale(at, V(r.size));
        return g;
    case MeshShape::Cylinder:
        g.local = glm::scale(at, {r.size.x, r.size.y, r.size.x});
        return g;
    case MeshShape::Sphere:
        g.local = glm::scale(at, glm::vec3(r.size.x));
        return g;
    case MeshShape::Plane:
        g.local = glm::scale(at, {r.size.x, 1, r.size.z});
        return g;
    case MeshShape::Capsule:
        g = CapsuleGeometry(r.size.x / 2, r.size.y);
        g.local = at;
        return g;
    case MeshShape::Terrain:
        break;
    }
    return std::nullopt;
}

} // namespace th::gl
