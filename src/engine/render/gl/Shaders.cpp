#include "engine/render/gl/Shaders.h"

namespace th::gl {

// The frame's lighting, shared by every lit program through one uniform buffer (binding 0),
// laid out as LightingBlock (Lighting.h) is (std140).
#define TH_FRAME_BLOCK                                                                                       \
    "layout(std140) uniform Frame {\n"                                                                       \
    "    mat4 uViewProjection;\n"                                                                            \
    "    vec4 uCameraPosition;\n" /* xyz */                                                                  \
    "    vec4 uSunDirection;\n"   /* xyz, towards the light */                                               \
    "    vec4 uSunColor;\n"                                                                                  \
    "    vec4 uAmbient;\n"                                                                                   \
    "    vec4 uFog;\n"               /* rgb the colour, a the density per metre */                           \
    "    vec4 uFogEnd;\n"            /* x: fully fogged from here (metres), y: where that begins */          \
    "    vec4 uSpotPosition[16];\n"  /* xyz, w the range */                                                  \
    "    vec4 uSpotDirection[16];\n" /* xyz, w the cosine of the half angle */                               \
    "    vec4 uSpotColor[16];\n"                                                                             \
    "};\n"

// Spot lights of this shape (up to four, by index into the frame's), always per pixel: a
// headlight's pool on coarse ground would smear per vertex.
#define TH_SPOTS                                                                                             \
    "uniform int uSpotCount;\n"                                                                              \
    "uniform ivec4 uSpotIndex;\n"                                                                            \
    "vec3 Spots(vec3 world, vec3 n) {\n"                                                                     \
    "    vec3 light = vec3(0.0);\n"                                                                          \
    "    for (int i = 0; i < 4; ++i) {\n"                                                                    \
    "        if (i >= uSpotCount) break;\n"                                                                  \
    "        int k = uSpotIndex[i];\n"                                                                       \
    "        vec3 d = uSpotPosition[k].xyz - world;\n"                                                       \
    "        float dist = length(d);\n"                                                                      \
    "        vec3 l = d / max(dist, 0.001);\n"                                                               \
    "        float c = uSpotDirection[k].w;\n"                                                               \
    "        float cone = smoothstep(c, mix(c, 1.0, 0.35), dot(-l, uSpotDirection[k].xyz));\n"               \
    "        float fall = clamp(1.0 - dist / uSpotPosition[k].w, 0.0, 1.0);\n"                               \
    "        light += uSpotColor[k].rgb * max(dot(n, l), 0.0) * cone * fall * fall;\n"                       \
    "    }\n"                                                                                                \
    "    return light;\n"                                                                                    \
    "}\n"

// Sun, ambient and highlight, and how much of the surface the fog leaves.
#define TH_SUN_AND_FOG                                                                                       \
    "vec3 SunAndAmbient(vec3 n) {\n"                                                                         \
    "    return uAmbient.rgb * (0.75 + 0.25 * n.y) + uSunColor.rgb * max(dot(n, uSunDirection.xyz), 0.0);\n" \
    "}\n"                                                                                                    \
    "vec3 Highlight(vec3 n, vec3 world, float shininess) {\n"                                                \
    "    vec3 toEye = normalize(uCameraPosition.xyz - world);\n"                                             \
    "    float facing = step(0.0, dot(n, uSunDirection.xyz));\n"                                             \
    "    return uSunColor.rgb * pow(max(dot(reflect(-uSunDirection.xyz, n), toEye), 0.0), 24.0) * "          \
    "shininess * facing;\n"                                                                                  \
    "}\n"                                                                                                    \
    "float FogLeft(vec3 world) {\n"                                                                          \
    "    float dist = length(uCameraPosition.xyz - world);\n"                                                \
    "    float fog = exp(-pow(dist * uFog.a, 2.0));\n"                                                       \
    "    return fog * clamp((uFogEnd.x - dist) / max(uFogEnd.x - uFogEnd.y, 0.001), 0.0, 1.0);\n"            \
    "}\n"

// The lit program, in variants by the preprocessor lines WorldPass puts first:
//   PER_VERTEX  the sun, ambient light, highlight, emissive and fog are worked out per vertex
//               and folded into a factor and an offset, so a pixel costs a texture read and a
//               multiply-add (far shapes, or everything on a low quality)
//   SPOTS       the shape has spot lights on it
const char* const kLitVertex = TH_FRAME_BLOCK TH_SUN_AND_FOG R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform float uShininess;
uniform float uEmissive;
out vec2 vUv;
#if defined(PER_VERTEX)
out vec3 vFactor;   // times the base colour
out vec3 vOffset;   // then added: highlight and fog
#if defined(SPOTS)
out float vSpotShare; // what of a spot's light survives emissive and fog
#endif
#endif
#if !defined(PER_VERTEX) || defined(SPOTS)
out vec3 vWorld;
out vec3 vNormal;
#endif
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vec3 n = normalize(uNormalMatrix * aNormal);
    vUv = aUv;
#if defined(PER_VERTEX)
    float fog = FogLeft(world.xyz);
    float lit = (1.0 - uEmissive) * fog;
    vFactor = SunAndAmbient(n) * lit + uEmissive * fog;
    vOffset = Highlight(n, world.xyz, uShininess) * lit + uFog.rgb * (1.0 - fog);
#if defined(SPOTS)
    vSpotShare = lit;
#endif
#endif
#if !defined(PER_VERTEX) || defined(SPOTS)
    vWorld = world.xyz;
    vNormal = n;
#endif
    gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = TH_FRAME_BLOCK TH_SUN_AND_FOG TH_SPOTS R"(
in vec2 vUv;
#if defined(PER_VERTEX)
in vec3 vFactor;
in vec3 vOffset;
#if defined(SPOTS)
in float vSpotShare;
#endif
#endif
#if !defined(PER_VERTEX) || defined(SPOTS)
in vec3 vWorld;
in vec3 vNormal;
#endif
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uTextured;
uniform float uShininess;
uniform float uEmissive;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
    if (uTextured > 0.5) base *= texture(uTexture, vUv);
#if defined(PER_VERTEX)
    vec3 factor = vFactor;
#if defined(SPOTS)
    factor += Spots(vWorld, normalize(vNormal)) * vSpotShare;
#endif
    fragColor = vec4(base.rgb * factor + vOffset, base.a);
#else
    vec3 n = normalize(vNormal);
    vec3 light = SunAndAmbient(n);
#if defined(SPOTS)
    light += Spots(vWorld, n);
#endif
    vec3 lit = mix(base.rgb * light + Highlight(n, vWorld, uShininess), base.rgb, uEmissive);
    fragColor = vec4(mix(uFog.rgb, lit, FogLeft(vWorld)), base.a);
#endif
}
)";

// The sky costs every pixel it covers, so it covers only the sky: the upper half of a box
// around the eye (its top and four sides down to y = 0, the horizon), at the far plane. Below
// the horizon the frame keeps its clear colour, the horizon's. A direction from the eye
// interpolates correctly across each flat face, so the view ray comes from the vertices; the
// gradient's curve is a square root and the glow around the sun a few squarings.
const char* const kSkyVertex = R"(
uniform mat4 uViewProjectionAtEye; // the camera's matrix moved to the eye: a direction in
out vec3 vRay;
const vec3 kCorners[8] = vec3[8](vec3(-1, 0, -1), vec3(1, 0, -1), vec3(1, 0, 1), vec3(-1, 0, 1),
                                 vec3(-1, 1, -1), vec3(1, 1, -1), vec3(1, 1, 1), vec3(-1, 1, 1));
const int kFaces[30] = int[30](4, 5, 6, 4, 6, 7,                       // top
                               0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5,     // sides
                               2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7);
void main() {
    vRay = kCorners[kFaces[gl_VertexID]];
    gl_Position = (uViewProjectionAtEye * vec4(vRay, 1.0)).xyww; // depth 1 however near
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uStars;
out vec4 fragColor;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
    vec3 dir = normalize(vRay);
    vec3 sky = mix(uHorizon, uTop, sqrt(clamp(dir.y, 0.0, 1.0)));
    float disc = dot(dir, uSunDirection);
    float glow = max(disc, 0.0);
    glow *= glow; glow *= glow; glow *= glow; glow *= glow; glow *= glow; glow *= glow; // to the 64th
    sky += uSunColor * (smoothstep(0.9990, 0.9995, disc) * 1.5 + glow * 0.25);
    if (uStars > 0.5 && dir.y > 0.05) {
        vec3 cell = floor(dir * 180.0);
        float s = Hash(cell);
        sky += vec3(step(0.996, s) * (0.5 + 0.5 * fract(s * 91.0)) * smoothstep(0.05, 0.3, dir.y));
    }
    fragColor = vec4(sky, 1.0);
}
)";

const char* const kBlobVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aStrength;
uniform mat4 uViewProjection;
out vec2 vCorner;
out float vStrength;
void main() {
    vCorner = aCorner;
    vStrength = aStrength;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kBlobFragment = R"(
in vec2 vCorner;
in float vStrength;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    fragColor = vec4(0.0, 0.0, 0.0, vStrength * (1.0 - smoothstep(0.45, 1.0, r)));
}
)";

const char* const kStreakVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const kStreakFragment = R"(
uniform vec4 uColor;
out vec4 fragColor;
void main() {
    fragColor = uColor;
}
)";

} // namespace th::gl
