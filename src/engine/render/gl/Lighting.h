#pragma once
// Inside the GL renderer: one camera's lights for a frame. `block` is what every lit program
// reads from the uniform buffer "Frame" (std140: only vec4s and a mat4, so the C++ layout is
// the GLSL one). Spot lights are listed once per frame; each shape is given the few whose
// range reaches it, so a pixel pays only for the lights that can touch it.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <array>

namespace th::gl {

constexpr int kFrameSpots = 16; // spot lights a frame keeps (the first that shine)
constexpr int kShapeSpots = 4;  // of those, the most one shape is lit by

struct LightingBlock {
    glm::mat4 viewProjection{1.0f};
    glm::vec4 cameraPosition{0.0f};
    glm::vec4 sunDirection{0.35f, 0.8f, 0.3f, 0}; // towards the light
    glm::vec4 sunColor{1.0f, 0.95f, 0.86f, 0};
    glm::vec4 ambient{0.42f, 0.45f, 0.5f, 0};
    glm::vec4 fog{0.72f, 0.84f, 0.95f, 0.004f}; // rgb the colour, a the density per metre
    glm::vec4 fogEnd{1e30f, 1e30f, 0, 0};       // x fully fogged from (metres), y the fade's start
    glm::vec4 spotPosition[kFrameSpots]{};      // w the range
    glm::vec4 spotDirection[kFrameSpots]{};     // w the cosine of half the cone
    glm::vec4 spotColor[kFrameSpots]{};
};

// The GLSL block "Frame" (Shaders.cpp) spells these sizes out.
static_assert(kFrameSpots == 16 && sizeof(LightingBlock) == 64 + 6 * 16 + 3 * 16 * 16);

struct ShapeSpots {
    int count = 0;
    std::array<int, kShapeSpots> index{};
    bool operator==(const ShapeSpots&) const = default;
};

struct Lighting {
    LightingBlock block;
    glm::vec3 skyTop{0.26f, 0.5f, 0.88f};
    bool stars = false;
    int spots = 0;

    // Ignored once kFrameSpots are kept.
    void AddSpot(glm::vec3 position, glm::vec3 direction, glm::vec3 colour, float angleDegrees, float range);
    // The spots whose range reaches a sphere (world centre and radius, metres).
    ShapeSpots SpotsFor(glm::vec3 centre, float radius) const;
    // Fogged fully at `end` metres, thickening from 70 % of it.
    void FogEndsAt(float end);
};

} // namespace th::gl
