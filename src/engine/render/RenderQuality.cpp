/*
 * Turns quality names into presets. Text is parsed to a RenderQuality, ResolveRenderQuality
 * settles Auto from the GL renderer's name, and QualityPreset::For supplies the numbers.
 */
#include "engine/render/RenderQuality.h"

#include <limits>

namespace th {
namespace {
// Any finite distance compares as nearer than this, so it works as no limit.
constexpr float kEverywhere = std::numeric_limits<float>::infinity();
} // namespace

QualityPreset QualityPreset::For(RenderQuality quality) {
    switch (quality) {
    case RenderQuality::Low:
        // The values follow QualityPreset's field order, so reordering its members silently
        // changes their meaning.
        return {400, 0, 0, 120, 240, false, false};
    case RenderQuality::Medium:
        return {600, 0, 60, 160, 320, true, true};
    case RenderQuality::Auto:
    case RenderQuality::High:
        break;
    }
    return {kEverywhere, 4, kEverywhere, 200, 400, true, true};
}

std::optional<RenderQuality> ParseRenderQuality(const std::string& text) {
    // Comparing against RenderQualityName keeps the spellings in one place. The match is exact, so
    // "High" gives nothing.
    for (RenderQuality q :
         {RenderQuality::Auto, RenderQuality::Low, RenderQuality::Medium, RenderQuality::High})
        if (text == RenderQualityName(q)) return q;
    return std::nullopt;
}

const char* RenderQualityName(RenderQuality quality) {
    switch (quality) {
    case RenderQuality::Low:
        return "low";
    case RenderQuality::Medium:
        return "medium";
    case RenderQuality::High:
        return "high";
    case RenderQuality::Auto:
        break;
    }
    return "auto";
}

bool IsSoftwareRenderer(const std::string& glRenderer) {
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "SwiftShader"})
        if (glRenderer.find(cpu) != std::string::npos) return true;
    return false;
}

RenderQuality ResolveRenderQuality(RenderQuality quality, const std::string& glRenderer) {
    // An explicit choice stands even on a software rasterizer.
    if (quality != RenderQuality::Auto) return quality;
    return IsSoftwareRenderer(glRenderer) ? RenderQuality::Low : RenderQuality::High;
}

} // namespace th
