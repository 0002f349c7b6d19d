#pragma once
// Draws the world and the UI with OpenGL 3.3 core, keeping to what OpenGL ES 3.0 also has.
// Needs the GL context of a Window (current on this thread) for its whole life; the app makes
// it after the window and adds it to the engine (Runtime does both). Headless runs have none:
// the null path is simply no renderer, and Renderer::isVisible answers the same either way,
// because this renderer draws exactly the renderers that report visible.
//
// Each frame's render phase, for every enabled camera (lowest depth first): the world's meshes
// (MeshRenderers, and stand-in shapes for colliders that have none) lit by the first
// directional Light, the Environment's ambient light and fog, and the spot Lights; blob shadows; the
// sky last, at the far plane, over whatever nothing covered; then the StreakRenderers' lines.
// The world goes into a 4x multisampled framebuffer (where available) at resolutionScale of
// the window's size, is resolved and scaled to the window's size, then the UI is drawn on top
// at full resolution (BuildUiDrawList, through Dear ImGui's draw lists). That last framebuffer
// is what SaveScreenshot reads and what is copied to the window before Window::Present; a world
// that needs no framebuffer of its own goes straight into the window with its UI unless
// RenderSettings::keepFrames asks for the final framebuffer.
// A frame without a camera (a menu) is only the background colour and the UI: no world
// framebuffer; when its UI draw list is the same as the last such frame's, the final
// framebuffer already holds the picture and is only copied to the window again.
// The quality preset (RenderQuality.h) is the setting's unless the game chose another
// (QualityChoice.h); a change of that choice takes effect from the next frame. After each
// of the first frames of UI alone (the start-up screen) the renderer makes one scratch draw
// that a software rasterizer needs to compile a program variant for, so the menu's and the
// mission's first frames do not stall on the compiler.

#include "engine/core/Engine.h"
#include "engine/render/RenderQuality.h"

#include <memory>
#include <string>
#include <vector>

namespace th {

class Renderer;

struct RenderSettings {
    std::string contentDir = "content"; // sprites, textures and fonts are found under it
    // 0.25..1: the world's pixels per window pixel (the UI is always sharp). Lower is faster
    // on a slow GPU or a software rasterizer.
    float resolutionScale = 1;
    // The preset (RenderQuality.h) unless QualityChoice names another; Auto picks it from the
    // GL the window got.
    RenderQuality quality = RenderQuality::Auto;
    // 0 or 1 for none; lowered to what the GL allows. kAutoSamples: what the quality preset
    // says (4 on high, none on low and medium: on a software rasterizer 4x multisampling
    // halves the frame rate).
    static constexpr int kAutoSamples = -1;
    int msaaSamples = kAutoSamples;
    // Frames per second a window shows at most (WindowSettings::maxFps takes it; the renderer
    // itself does not pace): 60, 30 to save a battery, 0 for no cap (benchmarks).
    int maxFps = 60;
    // Every frame goes through the final framebuffer, which SaveScreenshot reads. Without it a
    // frame with a world and no framebuffer of its own (single-sampled, full size: low and
    // medium) is drawn straight into the window, one full-screen copy less, and cannot be saved.
    bool keepFrames = false;

    // From the settings "render.quality" ("auto", "low", "medium", "high"),
    // "render.resolutionScale" (0.25..1), "render.msaa" (0 to 8 samples) and "render.maxFps"
    // (0 to 1000), each left at its default when missing; a value out of range or of the wrong
    // kind is a warning and the default.
    static RenderSettings FromSettings(const std::string& contentDir);
};

class GlRenderer final : public EngineSystem {
public:
    // Null, with the reason in `error`, when the context lacks what the renderer needs.
    static std::unique_ptr<GlRenderer> Create(const RenderSettings& settings, std::string& error);
    ~GlRenderer() override;

    void Render() override;

    float resolutionScale() const;
    void SetResolutionScale(float scale); // clamped to 0.25..1
    int msaaSamples() const;              // what the GL granted for the preset drawn with now
    RenderQuality quality() const;        // the preset drawn with now; never Auto: what Auto became

    // A PNG of the last frame drawn (world and UI), alpha forced opaque. False, with a log
    // line, when nothing was drawn yet, the frame went straight to the window (keepFrames) or
    // the file cannot be written.
    bool SaveScreenshot(const std::string& path) const;
    // The renderers drawn in the last frame (any camera), for tests.
    const std::vector<const Renderer*>& drawnLastFrame() const;

    struct Impl;

private:
    explicit GlRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace th
