#include "engine/render/gl/Shaders.h"

namespace th::gl {

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform mat3 uNormalMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uTextured;
uniform float uShininess;
uniform float uEmissive;
uniform vec3 uCameraPosition;
uniform vec3 uSunDirection;   // towards the light
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform int uSpotCount;
uniform vec3 uSpotPosition[4];
uniform vec3 uSpotDirection[4];
uniform vec3 uSpotColor[4];
uniform float uSpotCos[4];
uniform float uSpotRange[4];
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec4 base = uColor;
    if (uTextured > 0.5) base *= texture(uTexture, vUv);
    vec3 light = uAmbient * (0.75 + 0.25 * n.y);
    float sun = max(dot(n, uSunDirection), 0.0);
    light += uSunColor * sun;
    vec3 spec = uSunColor * pow(max(dot(reflect(-uSunDirection, n), toEye), 0.0), 24.0) * uShininess * step(0.0, sun);
    for (int i = 0; i < 4; ++i) {
        if (i >= uSpotCount) break;
        vec3 d = uSpotPosition[i] - vWorld;
        float dist = length(d);
        vec3 l = d / max(dist, 0.001);
        float cone = smoothstep(uSpotCos[i], mix(uSpotCos[i], 1.0, 0.35), dot(-l, uSpotDirection[i]));
        float fall = clamp(1.0 - dist / uSpotRange[i], 0.0, 1.0);
        light += uSpotColor[i] * max(dot(n, l), 0.0) * cone * fall * fall;
    }
    vec3 lit = mix(base.rgb * light + spec, base.rgb, uEmissive);
    float dist = length(uCameraPosition - vWorld);
    float fog = exp(-pow(dist * uFogDensity, 2.0));
    fragColor = vec4(mix(uFogColor, lit, fog), base.a);
}
)";

const char* const kSkyVertex = R"(
out vec2 vClip;
void main() {
    // One triangle that covers the screen, at depth 1 (the far plane).
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vClip = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vClip;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uStars;
out vec4 fragColor;
float Hash(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
void main() {
    vec4 far = uInverseViewProjection * vec4(vClip, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = mix(uHorizon, uTop, pow(up, 0.6));
    float disc = dot(dir, uSunDirection);
    sky += uSunColor * (smoothstep(0.9990, 0.9995, disc) * 1.5 + pow(max(disc, 0.0), 64.0) * 0.25);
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
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec2 vUv;
void main() {
    vUv = aUv * 2.0 - 1.0;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

const char* const kBlobFragment = R"(
in vec2 vUv;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    fragColor = vec4(0.0, 0.0, 0.0, uStrength * (1.0 - smoothstep(0.45, 1.0, r)));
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
