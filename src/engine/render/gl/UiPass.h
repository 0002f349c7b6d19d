#pragma once
// Inside the GL renderer: the canvases, drawn through Dear ImGui's draw lists into the bound
// framebuffer at full window resolution. ImGui only draws here: it gets no input and owns no
// widget state. Text uses DejaVu Sans (regular and bold) baked at a few sizes and scaled to
// the size asked for; sprites come from content/sprites, and a sprite without a file is drawn
// as a rounded panel of its colour with a soft shadow and a highlight.

#include "engine/render/gl/GlTextures.h"
#include "engine/ui/UiDrawList.h"

#include <string>
#include <vector>

struct ImFont;
struct ImDrawList;

namespace th::gl {

class UiPass {
public:
    explicit UiPass(Textures& textures) : textures_(textures) {}
    ~UiPass();
    bool Init(const std::string& contentDir, std::string& error);
    void Draw(const std::vector<UiDrawItem>& items, int width, int height);

private:
    void UploadFontAtlas();
    ImFont* FontFor(FontStyle style, float pixels) const;
    void DrawImage(ImDrawList& list, const UiDrawItem& item, int height);
    void DrawText(ImDrawList& list, const UiDrawItem& item, int height);

    Textures& textures_;
    bool ready_ = false;
    // Baked sizes, small to large, for regular and bold.
    std::vector<float> sizes_;
    std::vector<ImFont*> regular_, bold_;
    GLuint fontTexture_ = 0;
};

} // namespace th::gl
