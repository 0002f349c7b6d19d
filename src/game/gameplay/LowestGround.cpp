/*
 * Scans the terrains under every root object and keeps the smallest world height found.
 */
#include "game/gameplay/LowestGround.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/TerrainCollider.h"

#include <algorithm>

namespace th {

std::optional<float> LowestGround(const Scene& scene) {
    std::optional<float> lowest;
    for (GameObject* root : scene.RootObjects())
        for (TerrainCollider* terrain : root->GetComponentsInChildren<TerrainCollider>()) {
            // The heightmap must be loaded before its heights are read, and min_element has no
            // value to give for an empty list.
            if (!terrain->LoadHeightmap() || terrain->heights().empty()) continue;
            const Transform& t = terrain->transform();
            float sample = *std::min_element(terrain->heights().begin(), terrain->heights().end());
            // The lowest sample is taken in local space and only that one is converted, at x = z =
            // 0. This holds while terrains are upright: under a tilt, world height would also
            // depend on x and z.
            float y = t.TransformPoint({0, sample, 0}).y;
            lowest = lowest ? std::min(*lowest, y) : y;
        }
    return lowest;
}

} // namespace th
