#pragma once
// Inside the GL renderer: the GLSL bodies (no version line; GlProgram adds it).
//   Lit   meshes: sun or moon, ambient, up to four spot lights, exponential-squared fog, in
//         variants (PER_VERTEX, SPOTS) that WorldPass picks per shape
//   Sky   the half of a box above the horizon, at the far plane: gradient, sun or moon disc,
//         stars; drawn as kSkyVertices vertices without buffers
//   Blob  a soft dark disc on the ground under a body
//   Streak  flat-coloured lines (StreakRenderer)

namespace th::gl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
constexpr int kSkyVertices = 30;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kStreakVertex;
extern const char* const kStreakFragment;

} // namespace th::gl
