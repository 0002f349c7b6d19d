/*
 * Works out how a primitive shape is drawn: a key that names the mesh, a function that makes it
 * and a matrix that places it. GeometryOf starts from UnitGeometry, then either stretches that
 * mesh through the local matrix or switches to one built at its real size. Callers multiply
 * WorldOf by the local matrix and make the mesh when its key is new to them, so whatever changes
 * the vertices has to be part of the key.
 */
#include "engine/render/gl/ShapeGeometry.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

namespace th::gl {
namespace {

MeshData UnitBox(const ShapeGeometry&) {
    return MeshData::Box({1, 1, 1});
}
MeshData UnitCylinder(const ShapeGeometry&) {
    return MeshData::Cylinder(0.5f, 1);
}
MeshData UnitSphere(const ShapeGeometry&) {
    return MeshData::Sphere(0.5f);
}
MeshData UnitPlane(const ShapeGeometry&) {
    return MeshData::Plane(1, 1);
}
MeshData SizedCapsule(const ShapeGeometry& g) {
    return MeshData::Capsule(g.radius, g.height);
}
MeshData TiledBox(const ShapeGeometry& g) {
    return MeshData::Box(g.size, g.tile);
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

bool DrawsTexture(const MeshRenderer& r, bool tiledTextures) {
    // With a textureTile of zero or less the texture is not repeated by the metre, so the quality
    // setting has no say.
    return !r.texture.empty() && (tiledTextures || r.textureTile <= 0);
}

std::optional<ShapeGeometry> GeometryOf(const MeshRenderer& r) {
    glm::mat4 at = glm::translate(glm::mat4(1.0f), V(r.center));
    ShapeGeometry g = UnitGeometry(r.shape);
    switch (r.shape) {
    case MeshShape::Box:
        if (r.textureTile > 0 && !r.texture.empty()) {
            g = {"box:" + std::to_string(r.size.x) + "," + std::to_string(r.size.y) + "," +
                     std::to_string(r.size.z) + "/" + std::to_string(r.textureTile),
                 TiledBox};
            // The assignment above reset the other fields, and TiledBox reads both of these from
            // the struct it is handed.
            g.size = r.size;
            g.tile = r.textureTile;
            g.local = at;
            return g;
        }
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
        // size.x is the diameter and size.y the whole length: a size of 1 by 2 gives radius 0.5
        // and height 2.
        g = CapsuleGeometry(r.size.x / 2, r.size.y);
        g.local = at;
        return g;
    case MeshShape::Terrain:
        break;
    }
    return std::nullopt;
}

} // namespace th::gl
