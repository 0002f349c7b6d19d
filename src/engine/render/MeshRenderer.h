#pragma once
// A primitive shape drawn in the world with a flat or textured material. The shape is centred
// on `center` (local metres) and sized by `size` (local metres, scaled with the object):
//   Box       size is the full extents
//   Cylinder  size.x the diameter, size.y the length, along local Y
//   Sphere    size.x the diameter
//   Capsule   size.x the diameter, size.y the whole length along Y
//   Plane     size.x by size.z, facing +Y
//   Terrain   the heightfield of the TerrainCollider on the same object (size is ignored)
// Its material: texture names a PNG under content/textures without extension ("" for a flat
// colour) and the colour tints it, once over each face, or on a box one repeat every
// textureTile metres when that is above 0 (a long road strip); roughness 0 polished .. 1 matte (a small
// highlight from the sun and the lamps); emissive 0 lit .. 1 glowing in its own colour whatever the light. A
// colour with alpha below 1 is see-through (drawn after the opaque world, far to near).
// castShadow puts a soft blob shadow on the ground under it, sized by the first solid
// BoxCollider on or under its object (a body's outline), else by its own footprint (a tree's
// crown); it fades as the mesh rises off the ground.
// isStatic (JSON "static") promises that the object never moves and its look never changes
// once the scene is loaded (the map's ground strips, trees, rocks): the GL renderer merges
// such opaque meshes of one material into one draw per part of the world. Hiding or
// destroying one is still shown; one that moves anyway is drawn on its own from then on.
//
// Its bounds (Renderer's boundsCenter and boundsSize) follow the shape: they are set in Awake,
// and again by UpdateBounds, which code that changes shape, size or center must call; the GL
// renderer and the headless visibility test both read those bounds.
//
// JSON: {"type": "MeshRenderer", "shape": 0, "size": [1, 1, 1], "color": [0.8, 0.2, 0.1, 1],
//        "roughness": 0.4}

#include "engine/render/Renderer.h"

#include <string>

namespace th {

enum class MeshShape { Box = 0, Cylinder = 1, Sphere = 2, Capsule = 3, Plane = 4, Terrain = 5 };

class MeshRenderer : public Renderer {
public:
    MeshShape shape = MeshShape::Box;
    Vector3 size{1, 1, 1};
    Vector3 center{0, 0, 0};
    Color color{0.8f, 0.8f, 0.8f, 1};
    std::string texture;
    float textureTile = 0; // metres; a box only
    bool castShadow = false;
    float roughness = 0.8f; // 0..1
    float emissive = 0;     // 0..1
    bool isStatic = false;

    void UpdateBounds();
    void Awake() override { UpdateBounds(); }
    void Reflect(Fields& f) override;
};

} // namespace th
