#pragma once
// How much the renderer spends per pixel and per frame, chosen by the setting
// "render.quality" unless the game chooses another while it runs (QualityChoice.h): "low",
// "medium", "high", or "auto" (the default): low on a software rasterizer, where every shaded
// pixel costs CPU time, high on a GPU.
//
// A preset sets:
//   drawDistance       metres: nothing farther is drawn (the camera's far clip if nearer); the
//                      fog closes in fully at that distance, so the edge does not show
//   msaaSamples        multisampling unless "render.msaa" says otherwise (low has none, so
//                      the world needs no framebuffer of its own nor a resolve pass)
//   perPixelDistance   metres: nearer shapes are lit per pixel, farther ones per vertex (the
//                      sun, ambient light, highlight and fog; spot lights stay per pixel)
//   terrainFullDetail, terrainHalfDetail  metres: terrain chunks nearer than the first are
//                      drawn at every sample, then every second, then every fourth
//   mipBlend           the world's textures blend two mipmap levels (else they read the
//                      nearest level only: half the texel reads, a visible step far away)
//   tiledTextures      textures repeated by the metre (MeshRenderer::textureTile, the road
//                      surfaces) are drawn; else such a mesh shows its colour alone, a texture
//                      read saved on every pixel of a large surface

#include <optional>
#include <string>

namespace th {

enum class RenderQuality { Auto, Low, Medium, High };

struct QualityPreset {
    float drawDistance;
    int msaaSamples;
    float perPixelDistance;
    float terrainFullDetail, terrainHalfDetail;
    bool mipBlend;
    bool tiledTextures;

    static QualityPreset For(RenderQuality quality); // Auto reads as High: resolve it first
};

// "low", "medium", "high", "auto"; nothing for any other text.
std::optional<RenderQuality> ParseRenderQuality(const std::string& text);
const char* RenderQualityName(RenderQuality quality);
// Mesa's and others' CPU rasterizers, by the name the GL gives (GL_RENDERER).
bool IsSoftwareRenderer(const std::string& glRenderer);
// Auto becomes Low on a software rasterizer and High otherwise; the others stay.
RenderQuality ResolveRenderQuality(RenderQuality quality, const std::string& glRenderer);

} // namespace th
