#pragma once
// Inside the GL renderer: the GLSL bodies (no version line; GlProgram adds it).
//   Lit   meshes: sun or moon, ambient, up to four spot lights, exponential-squared fog, in
//         variants (PER_VERTEX, SPOTS) that WorldPass picks per shape
//   Sky   a full-screen triangle at the far plane: gradient, sun or moon disc, stars
//   Blob  a soft dark disc on the ground under a body
//   Streak  flat-coloured lines (StreakRenderer)

namespace th::gl {

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBlobVertex;
extern const char* const kBlobFragment;
extern const char* const kStreakVertex;
extern const char* const kStreakFragment;

} // namespace th::gl
