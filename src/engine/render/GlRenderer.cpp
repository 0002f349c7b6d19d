#include "engine/render/GlRenderer.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Settings.h"
#include "engine/render/Camera.h"
#include "engine/render/QualityChoice.h"
#include "engine/render/StreakRenderer.h"
#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/StreakPass.h"
#include "engine/render/gl/UiPass.h"
#include "engine/render/gl/WorldPass.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiDrawList.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

namespace th {
namespace {

// A framebuffer with a colour and a depth attachment; multisampled when samples > 1.
struct Target {
    GLuint fbo = 0, colour = 0, depth = 0;
    int width = 0, height = 0, samples = 0;

    void Free() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colour) glDeleteRenderbuffers(1, &colour);
        if (depth) glDeleteRenderbuffers(1, &depth);
        *this = {};
    }
    // A renderbuffer of the target's size and samples, attached to the bound framebuffer.
    GLuint AttachStorage(GLenum format, GLenum attachment) const {
        GLuint buffer = 0;
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        if (samples > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, attachment, GL_RENDERBUFFER, buffer);
        return buffer;
    }
    bool Make(int w, int h, int s) {
        if (fbo && w == width && h == height && s == samples) return true;
        Free();
        width = w;
        height = h;
        samples = s;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        colour = AttachStorage(GL_RGBA8, GL_COLOR_ATTACHMENT0);
        depth = AttachStorage(GL_DEPTH_COMPONENT24, GL_DEPTH_ATTACHMENT);
        return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
};

constexpr float kBackground[] = {0.05f, 0.06f, 0.08f, 1};

void Blit(const Target& from, GLuint toFbo, int toWidth, int toHeight, GLenum filter) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toFbo);
    glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, toWidth, toHeight, GL_COLOR_BUFFER_BIT, filter);
}

} // namespace

struct GlRenderer::Impl {
    RenderSettings settings;
    gl::Meshes meshes;
    gl::Textures textures;
    gl::WorldPass world{meshes, textures};
    gl::StreakPass streaks;
    gl::UiPass ui{textures};
    Target scene;   // the world, multisampled, at the resolution scale
    Target resolve; // the world resolved, when it is smaller than the window
    Target final;   // world and UI at the window's size: what screenshots read
    int samples = 0;
    int maxSamples = 0; // what the GL allows
    std::string glName; // GL_RENDERER: what Auto is resolved against
    RenderQuality quality = RenderQuality::High;
    RenderQuality followed = RenderQuality::Auto; // the QualityChoice the preset was made from
    bool drewFrame = false;
    bool frameInWindowOnly = false; // the last frame went straight to the window
    std::vector<const Renderer*> drawn;
    const void* lastScene = nullptr;
    // The last frame's UI when that frame had no world: the same list again is the same picture.
    std::vector<UiDrawItem> lastUiOnly;
    bool finalHoldsUiOnly = false;
    // Draws into a scratch framebuffer that make a software rasterizer compile its programs'
    // variants before a frame needs them (WorldPass::WarmUp): one step after each frame of UI
    // alone, so they fall in the start-up screen's wait, the menu's first.
    int warmUpStep = 0;
    Target warm;

    explicit Impl(const RenderSettings& s) : settings(s), textures(s.contentDir) {}
    ~Impl() {
        scene.Free();
        resolve.Free();
        final.Free();
        warm.Free();
    }
    void WarmUp();
    // The preset of the setting and the QualityChoice, with its multisampling unless
    // "render.msaa" fixed that; the world's framebuffer follows in the next frame.
    void FollowChoice();
};

void GlRenderer::Impl::FollowChoice() {
    followed = QualityChoice::Get();
    quality = ResolveRenderQuality(QualityChoice::Over(settings.quality), glName);
    QualityPreset preset = QualityPreset::For(quality);
    world.SetPreset(preset);
    int wanted =
        settings.msaaSamples == RenderSettings::kAutoSamples ? preset.msaaSamples : settings.msaaSamples;
    samples = std::clamp(wanted, 0, maxSamples);
}

namespace {
// What the menu's images and texts are drawn with: a texture of every kind of size (a power of
// two or not, each way; the rasterizer treats each differently), the font atlas, a plain panel.
std::vector<UiDrawItem> WarmUpItems() {
    std::vector<UiDrawItem> items;
    UiDrawItem base;
    base.rect = {0, 0, 16, 16};
    base.clip = {0, 0, 64, 64};
    base.color = {1, 1, 1, 1};
    for (auto [w, h] : {std::pair{16, 16}, std::pair{16, 12}, std::pair{12, 16}, std::pair{12, 12}}) {
        UiDrawItem image = base;
        image.kind = UiDrawKind::RawImage;
        image.texture = Texture::FromRgba(w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 255));
        items.push_back(image);
    }
    UiDrawItem text = base;
    text.kind = UiDrawKind::Text;
    text.text = "Ag";
    text.fontPixels = 16;
    items.push_back(text);
    UiDrawItem panel = base;
    panel.cornerRadius = 4;
    items.push_back(panel);
    return items;
}
} // namespace

void GlRenderer::Impl::WarmUp() {
    static const std::vector<UiDrawItem> uiItems = WarmUpItems();
    int uiSteps = int(uiItems.size());
    if (warmUpStep >= uiSteps + gl::WorldPass::kWarmUpSteps) return;
    // The world is drawn into a framebuffer like the one its frames use, the UI into one like
    // the final.
    bool forUi = warmUpStep < uiSteps;
    if (!warm.Make(64, 64, forUi || samples <= 1 ? 0 : samples)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, warm.fbo);
    glViewport(0, 0, 64, 64);
    if (forUi)
        ui.Draw({uiItems[size_t(warmUpStep)]}, 64, 64);
    else
        world.WarmUp(warmUpStep - uiSteps);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (++warmUpStep == uiSteps + gl::WorldPass::kWarmUpSteps) warm.Free();
}

RenderSettings RenderSettings::FromSettings(const std::string& contentDir) {
    RenderSettings s;
    s.contentDir = contentDir;
    auto read = [](const char* key, double low, double high, auto& out) {
        if (!Settings::Has(key)) return;
        double v = Settings::GetNumber(key, double(out));
        if (v >= low && v <= high)
            out = static_cast<std::remove_reference_t<decltype(out)>>(v);
        else
            Log::Warning(std::string("Setting ") + key + " = " + ToText(v) + " is outside " + ToText(low) + ".." +
                         ToText(high) + "; the default is used");
    };
    if (Settings::Has("render.quality")) {
        std::string text = Settings::GetString("render.quality");
        if (std::optional<RenderQuality> q = ParseRenderQuality(text))
            s.quality = *q;
        else
            Log::Warning("Setting render.quality = \"" + text +
                         "\" is not one of auto, low, medium, high; auto is used");
    }
    read("render.resolutionScale", 0.25, 1, s.resolutionScale);
    read("render.msaa", 0, 8, s.msaaSamples);
    read("render.maxFps", 0, 1000, s.maxFps);
    return s;
}

GlRenderer::GlRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {
    StreakRenderer::SetDrawn(true);
}
GlRenderer::~GlRenderer() {
    StreakRenderer::SetDrawn(false);
}

std::unique_ptr<GlRenderer> GlRenderer::Create(const RenderSettings& settings, std::string& error) {
    if (epoxy_gl_version() < (epoxy_is_desktop_gl() ? 33 : 30)) {
        error =
            "OpenGL 3.3 (or OpenGL ES 3.0) is needed; this context has " + std::to_string(epoxy_gl_version());
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(settings);
    if (!impl->world.Init(error) || !impl->streaks.Init(error) || !impl->ui.Init(settings.contentDir, error))
        return nullptr;
    std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    impl->glName = name;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    impl->maxSamples = int(maxSamples);
    impl->FollowChoice();
    impl->settings.resolutionScale = std::clamp(settings.resolutionScale, 0.25f, 1.0f);
    Log::Info("Renderer: " + name + ", GL " + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " +
              RenderQualityName(impl->quality) + " quality, " + std::to_string(impl->samples) +
              "x multisampling, world at " +
              std::to_string(int(std::lround(impl->settings.resolutionScale * 100))) + "% resolution");
    return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(impl)));
}

float GlRenderer::resolutionScale() const {
    return impl_->settings.resolutionScale;
}
void GlRenderer::SetResolutionScale(float scale) {
    impl_->settings.resolutionScale = std::clamp(scale, 0.25f, 1.0f);
}
int GlRenderer::msaaSamples() const {
    return impl_->samples;
}
RenderQuality GlRenderer::quality() const {
    return impl_->quality;
}
const std::vector<const Renderer*>& GlRenderer::drawnLastFrame() const {
    return impl_->drawn;
}

void GlRenderer::Render() {
    Impl& m = *impl_;
    if (QualityChoice::Get() != m.followed) {
        RenderQuality before = m.quality;
        m.FollowChoice();
        if (m.quality != before)
            Log::Info(std::string("Renderer: now ") + RenderQualityName(m.quality) + " quality, " +
                      std::to_string(m.samples) + "x multisampling");
    }
    int w = Screen::width(), h = Screen::height();
    int sw = std::max(1, int(std::lround(float(w) * m.settings.resolutionScale)));
    int sh = std::max(1, int(std::lround(float(h) * m.settings.resolutionScale)));
    bool scaled = sw != w || sh != h;
    std::vector<Camera*> cameras;
    for (Camera* c : Camera::All())
        if (c->gameObject().activeInHierarchy()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // The world has a framebuffer of its own only when it is multisampled or scaled; otherwise,
    // and in a frame without a camera, it is drawn straight into the final one.
    bool own = !cameras.empty() && (m.samples > 1 || scaled);
    bool direct = !cameras.empty() && !own && !m.settings.keepFrames;
    std::vector<UiDrawItem> ui = BuildUiDrawList(Screen::size());
    // A menu that stands still costs a software rasterizer most of a core per frame to draw
    // again; the final framebuffer already holds it, so only the copy to the window is made.
    bool uiOnly = cameras.empty();
    if (uiOnly && m.finalHoldsUiOnly && m.final.width == w && m.final.height == h && ui == m.lastUiOnly) {
        m.drawn.clear();
        Blit(m.final, 0, w, h, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        m.WarmUp();
        return;
    }
    if ((!direct && !m.final.Make(w, h, 0)) ||
        (own && !m.scene.Make(sw, sh, m.samples > 1 ? m.samples : 0)) ||
        (own && scaled && m.samples > 1 && !m.resolve.Make(sw, sh, 0))) {
        Log::Error("Renderer: a framebuffer cannot be made at " + std::to_string(w) + "x" +
                   std::to_string(h));
        return;
    }
    const void* sceneNow = &Engine::Current().activeScene();
    if (sceneNow != m.lastScene) {
        m.world.SceneChanged();
        m.lastScene = sceneNow;
    }

    GLuint finalFbo = direct ? 0 : m.final.fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, own ? m.scene.fbo : finalFbo);
    if (own)
        glViewport(0, 0, sw, sh);
    else
        glViewport(0, 0, w, h);
    glClearColor(kBackground[0], kBackground[1], kBackground[2], kBackground[3]);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m.drawn.clear();
    for (Camera* camera : cameras) {
        camera->aspect = float(w) / float(h);
        glClear(GL_DEPTH_BUFFER_BIT);
        m.world.Draw(*camera, m.drawn);
        m.streaks.Draw(m.world.viewProjection());
    }
    std::sort(m.drawn.begin(), m.drawn.end());
    m.drawn.erase(std::unique(m.drawn.begin(), m.drawn.end()), m.drawn.end());

    if (own && scaled && m.samples > 1) {
        Blit(m.scene, m.resolve.fbo, sw, sh, GL_NEAREST);
        Blit(m.resolve, finalFbo, w, h, GL_LINEAR);
    } else if (own) {
        Blit(m.scene, finalFbo, w, h, scaled ? GL_LINEAR : GL_NEAREST);
    }

    glBindFramebuffer(GL_FRAMEBUFFER, finalFbo);
    glViewport(0, 0, w, h);
    glDisable(GL_DEPTH_TEST);
    m.ui.Draw(ui, w, h);
    m.textures.EndFrame();
    m.finalHoldsUiOnly = uiOnly;
    if (uiOnly)
        m.lastUiOnly = std::move(ui);
    else
        m.lastUiOnly.clear();

    if (!direct) Blit(m.final, 0, w, h, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m.drewFrame = true;
    m.frameInWindowOnly = direct;
    if (uiOnly) m.WarmUp();
}

bool GlRenderer::SaveScreenshot(const std::string& path) const {
    const Impl& m = *impl_;
    if (!m.drewFrame) {
        Log::Error("Screenshot " + path + " not written: no frame was drawn");
        return false;
    }
    if (m.frameInWindowOnly) {
        Log::Error("Screenshot " + path + " not written: the frame went straight to the window");
        return false;
    }
    int w = m.final.width, h = m.final.height;
    std::vector<uint8_t> pixels(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m.final.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL's rows start at the bottom; PNG's at the top. The UI blends into alpha too, which a
    // viewer would show as holes.
    std::vector<uint8_t> flipped(pixels.size());
    size_t row = size_t(w) * 4;
    for (int y = 0; y < h; ++y) {
        std::copy_n(&pixels[size_t(h - 1 - y) * row], row, &flipped[size_t(y) * row]);
        for (size_t x = 0; x < size_t(w); ++x)
            flipped[size_t(y) * row + x * 4 + 3] = 255;
    }
    if (!stbi_write_png(path.c_str(), w, h, 4, flipped.data(), int(row))) {
        Log::Error("Screenshot " + path + " cannot be written");
        return false;
    }
    Log::Info("Screenshot written to " + path);
    return true;
}

} // namespace th
