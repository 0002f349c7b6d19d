#pragma once
// How low the ground of a scene reaches. Nothing the player drives can be below it and still
// be on the map: a rig that went down there left over the map's edge or through the ground.

#include <optional>

namespace th {

class Scene;

// The world height of the lowest terrain sample in the scene, or none when it has no terrain.
std::optional<float> LowestGround(const Scene& scene);

} // namespace th
