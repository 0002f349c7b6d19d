/*
 * Fills the frame's light block and picks each shape's spots from it by index, in the order they
 * were added.
 */
#include "engine/render/gl/Lighting.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace th::gl {

void Lighting::AddSpot(glm::vec3 position, glm::vec3 direction, glm::vec3 colour, float angleDegrees,
                       float range) {
    if (spots >= kFrameSpots) return;
    // Kept above zero because the shader divides by it.
    block.spotPosition[spots] = glm::vec4(position, std::max(range, 0.1f));
    // A 60 degree cone stores cos 30, about 0.866.
    block.spotDirection[spots] =
        glm::vec4(glm::normalize(direction), std::cos(glm::radians(angleDegrees * 0.5f)));
    block.spotColor[spots] = glm::vec4(colour, 0);
    ++spots;
}

ShapeSpots Lighting::SpotsFor(glm::vec3 centre, float radius) const {
    ShapeSpots s;
    // Stops at the first four in reach, not the nearest four.
    for (int i = 0; i < spots && s.count < kShapeSpots; ++i) {
        float reach = block.spotPosition[i].w + radius;
        glm::vec3 d = glm::vec3(block.spotPosition[i]) - centre;
        // Range 10 and radius 2 reach a centre 12 away.
        if (glm::dot(d, d) <= reach * reach) s.index[size_t(s.count++)] = i;
    }
    return s;
}

void Lighting::FogEndsAt(float end) {
    block.fogEnd = {end, end * 0.7f, 0, 0};
}

} // namespace th::gl
