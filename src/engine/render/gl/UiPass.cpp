/*
 * Turns a list of UI items into ImGui draw commands and renders them over the bound framebuffer.
 * Init creates the ImGui context, bakes the fonts and uploads the atlas; until it has succeeded,
 * Draw does nothing. Draw walks the items in order, so later ones cover earlier ones, and gives
 * each its own clip rectangle. Layout rectangles have y pointing up while ImGui's points down, so
 * positions are flipped with the framebuffer height on the way.
 */
#include "engine/render/gl/UiPass.h"

#include "engine/core/Log.h"
#include "engine/io/FileRead.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace th::gl {
namespace {

// The system path is returned without a check; if that file is missing too, the read in Init fails
// and reports it.
std::string FontFile(const std::string& contentDir, bool bold) {
    std::string own = contentDir + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
    if (std::filesystem::exists(own)) return own;
    return bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

// The clamp matters because Scaled can push a channel past 1: 0.9 * 1.18 is 1.062.
ImU32 ToU32(Color c) {
    return ImGui::ColorConvertFloat4ToU32({Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)});
}

// A widget the player cannot use now: washed out towards grey and dimmer.
Color Grey(Color c) {
    // The weights add up to 1, so a grey keeps its hue. Pure red has l = 0.3 and comes out as
    // 0.38, 0.18, 0.18.
    float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return {Lerp(c.r, l, 0.75f) * 0.8f, Lerp(c.g, l, 0.75f) * 0.8f, Lerp(c.b, l, 0.75f) * 0.8f, c.a * 0.75f};
}

Color Scaled(Color c, float k, float alpha) {
    return {c.r * k, c.g * k, c.b * k, c.a * alpha};
}

} // namespace

UiPass::~UiPass() {
    if (!ready_) return;
    glDeleteTextures(1, &fontTexture_);
    ImGui_ImplOpenGL3_Shutdown();
    ImGui::DestroyContext();
}

bool UiPass::Init(const std::string& contentDir, std::string& error) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Must stay in rising order: FontFor takes the first size that is large enough, and uses its
    // index into the font lists.
    sizes_ = {22, 44, 80, 128};
    // The font files are read by the atlas when it is built, at the end of Init.
    std::string fontData[2];
    for (bool bold : {false, true}) {
        std::string file = FontFile(contentDir, bold);
        std::string& data = fontData[bold];
        FileRead read = ReadWholeFile(file, kMediaFileLimit, data);
        if (!read || data.empty()) {
            error = "font " + (read ? file + " is empty" : read.Error());
            if (read.status == FileRead::Status::Missing) error += " (install fonts-dejavu-core)";
            // ready_ is still false here, so the destructor will not destroy the context a second
            // time.
            ImGui::DestroyContext();
            return false;
        }
        for (float size : sizes_) {
            ImFontConfig config;
            config.OversampleH = 1;
            config.OversampleV = 1;
            // The bytes belong to fontData; otherwise the atlas would try to free memory owned by
            // a std::string.
            config.FontDataOwnedByAtlas = false;
            ImFont* font = io.Fonts->AddFontFromMemoryTTF(data.data(), int(data.size()), size, &config);
            (bold ? bold_ : regular_).push_back(font);
        }
    }
    if (!ImGui_ImplOpenGL3_Init(epoxy_is_desktop_gl() ? "#version 330 core" : "#version 300 es")) {
        error = "the UI renderer did not start";
        ImGui::DestroyContext();
        return false;
    }
    UploadFontAtlas();
    ready_ = true;
    return true;
}

void UiPass::UploadFontAtlas() {
    // The backend would upload the atlas as RGBA, three of every four bytes white. It makes its
    // shader and buffers with a throwaway atlas instead (its default font, a few kilobytes), and
    // ours goes up as one channel that a swizzle reads as white with that alpha, so the backend's
    // shader samples it as it would the RGBA one.
    ImGuiIO& io = ImGui::GetIO();
    ImFontAtlas* fonts = io.Fonts;
    ImFontAtlas throwaway;
    // The backend works on whatever io.Fonts points to. The real atlas has to be put back before
    // this local one goes out of scope.
    io.Fonts = &throwaway;
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts = fonts;

    unsigned char* alpha = nullptr;
    int width = 0, height = 0;
    // This call builds the atlas if it is not built yet, so the font bytes must still be alive.
    fonts->GetTexDataAsAlpha8(&alpha, &width, &height);
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Rows are packed at one byte per pixel. The default alignment of 4 would shear the image if
    // the width were not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, alpha);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glBindTexture(GL_TEXTURE_2D, 0);
    fonts->SetTexID(ImTextureID(intptr_t(fontTexture_)));
    // Baked and uploaded: neither the CPU pixels nor the font files are needed again.
    fonts->ClearTexData();
    fonts->ClearInputData();
}

// Picks the smallest baked size of at least 90% of the request, allowing a slight enlargement: 24
// pixels uses the 22 font (24 * 0.9 = 21.6), but 50 needs 45 and so uses 80. Larger requests than
// that stretch the last one. Italics fall back to the upright fonts.
ImFont* UiPass::FontFor(FontStyle style, float pixels) const {
    const auto& set = (style == FontStyle::Bold || style == FontStyle::BoldAndItalic) ? bold_ : regular_;
    for (size_t i = 0; i < sizes_.size(); ++i)
        if (sizes_[i] >= pixels * 0.9f) return set[i];
    return set.back();
}

void UiPass::DrawImage(ImDrawList& list, const UiDrawItem& item, int height) {
    Color colour = item.greyed ? Grey(item.color) : item.color;
    Rect r = item.rect;
    GLuint texture = item.sprite.empty() ? 0 : textures_.File("sprites", item.sprite);
    bool filled = item.imageType == ImageType::Filled && item.fillAmount < 1;
    if (filled && item.fillAmount <= 0) return;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (filled && item.fillMethod == FillMethod::Horizontal) {
        // The rectangle and the texture range shrink together, so the picture is cut off rather
        // than squeezed. A width of 200 filled to 0.25 from origin 1 moves x by 150 and shows u
        // from 0.75 to 1.
        float w = r.width * item.fillAmount;
        if (item.fillOrigin == 1) {
            r.x += r.width - w;
            u0 = 1 - item.fillAmount;
        } else {
            u1 = item.fillAmount;
        }
        r.width = w;
    } else if (filled && item.fillMethod == FillMethod::Vertical) {
        float h = r.height * item.fillAmount;
        if (item.fillOrigin == 1) {
            // In y-up layout space, adding the unfilled height keeps the top edge in place; v = 0
            // is the top of the picture, so v1 is what shrinks.
            r.y += r.height - h;
            v1 = item.fillAmount;
        } else {
            v0 = 1 - item.fillAmount;
        }
        r.height = h;
    }
    // a is the upper left corner on screen and b the lower right. At height 1080, a rectangle with
    // y 100 and height 50 runs from 930 to 980.
    ImVec2 a{r.x, float(height) - (r.y + r.height)}, b{r.x + r.width, float(height) - r.y};

    if (filled && item.fillMethod == FillMethod::Radial360) {
        // A pie from the origin side, turning clockwise on screen unless told otherwise.
        ImVec2 c{(a.x + b.x) / 2, (a.y + b.y) / 2};
        float radius = std::min(b.x - a.x, b.y - a.y) / 2;
        static const float starts[] = {kPi / 2, 0, -kPi / 2, kPi}; // bottom, right, top, left (y down)
        float start = starts[std::clamp(item.fillOrigin, 0, 3)];
        // With y down, growing angles turn clockwise. A quarter fill from the top runs from -90
        // degrees to 0, which is the right.
        float sweep = 2 * kPi * item.fillAmount * (item.fillClockwise ? 1.0f : -1.0f);
        list.PathLineTo(c);
        list.PathArcTo(c, radius, start, start + sweep, 48);
        list.PathFillConvex(ToU32(colour));
        return;
    }
    if (texture && std::fabs(item.rotation) > 0.01f) {
        // Corners turned about the centre in the y-up space of the layout, then flipped.
        float turn = item.rotation * kDegToRad, c = std::cos(turn), s = std::sin(turn);
        Vector2 centre = r.center(), half = r.size() * 0.5f;
        auto corner = [&](float x, float y) {
            Vector2 p{centre.x + x * half.x * c - y * half.y * s, centre.y + x * half.x * s + y * half.y * c};
            return ImVec2{p.x, float(height) - p.y};
        };
        list.AddImageQuad(ImTextureID(intptr_t(texture)), corner(-1, 1), corner(1, 1), corner(1, -1),
                          corner(-1, -1), {u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}, ToU32(colour));
        return;
    }
    if (texture) {
        list.AddImage(ImTextureID(intptr_t(texture)), a, b, {u0, v0}, {u1, v1}, ToU32(colour));
        return;
    }
    // A radius over half the shorter side would make opposite corners overlap.
    float radius = std::min(item.cornerRadius, std::min(b.x - a.x, b.y - a.y) / 2);
    if (radius <= 0.5f) {
        // A backdrop or a large panel gets light from above, as the buttons do; bars and
        // strips stay flat.
        if (b.y - a.y >= float(height) * 0.25f) {
            ImU32 top = ToU32(Scaled(colour, 1.18f, 1)), bottom = ToU32(Scaled(colour, 0.72f, 1));
            list.AddRectFilledMultiColor(a, b, top, top, bottom, bottom);
        } else {
            list.AddRectFilled(a, b, ToU32(colour));
        }
        return;
    }
    float h = b.y - a.y;
    // Four layers, back to front: shadow, dark base, face and highlight. The face stops short by
    // this amount, leaving a dark lip at the bottom; a panel 50 pixels high gets a lip of 3.
    float drop = std::max(2.0f, h * 0.06f);
    list.AddRectFilled({a.x, a.y + drop}, {b.x, b.y + drop}, ToU32({0, 0, 0, 0.35f * colour.a}), radius);
    list.AddRectFilled(a, b, ToU32(Scaled(colour, 0.78f, 1)), radius);
    list.AddRectFilled(a, {b.x, b.y - drop}, ToU32(colour), radius);
    list.AddRectFilled({a.x + radius * 0.35f, a.y + drop * 0.6f}, {b.x - radius * 0.35f, a.y + h * 0.45f},
                       ToU32({1, 1, 1, 0.16f * colour.a}), radius * 0.8f, ImDrawFlags_RoundCornersTop);
}

void UiPass::DrawText(ImDrawList& list, const UiDrawItem& item, int height) {
    if (item.fontPixels < 1) return;
    ImFont* font = FontFor(item.fontStyle, item.fontPixels);
    float px = item.fontPixels, scale = px / font->FontSize;
    Rect r = item.rect;
    float wrap = std::max(r.width, px);
    std::vector<std::pair<const char*, const char*>> lines;
    const char* s = item.text.c_str();
    const char* end = s + item.text.size();
    while (s < end) {
        const char* lineEnd = font->CalcWordWrapPositionA(scale, s, end, wrap);
        // Where not even one character fits, the break can come back as s itself; taking one byte
        // keeps the loop moving.
        if (lineEnd == s) lineEnd = s + 1;
        const char* stop = lineEnd;
        while (stop > s && (stop[-1] == ' ' || stop[-1] == '\n'))
            --stop;
        lines.emplace_back(s, stop);
        s = lineEnd;
        // Skips the spaces at the break and at most one newline, so a wrapped line does not start
        // with the blank it broke at.
        while (s < end && (*s == ' ' || *s == '\n')) {
            if (*s++ == '\n') break;
        }
    }
    // The value counts along rows of three: 5 is column 2, row 1, so right and middle.
    int align = int(item.alignment);
    int column = align % 3, row = align / 3; // 0 left/upper, 1 centre/middle, 2 right/lower
    // Three lines at 20 pixels take 66, so in a rectangle 100 high the middle row starts 17 down
    // and the lower row 34.
    float blockHeight = float(lines.size()) * px * 1.1f;
    float top = float(height) - (r.y + r.height);
    if (row == 1)
        top += (r.height - blockHeight) / 2;
    else if (row == 2)
        top += r.height - blockHeight;
    Color colour = item.greyed ? Grey(item.color) : item.color;
    float shadow = std::max(1.0f, px * 0.05f);
    for (auto& [from, to] : lines) {
        // Measuring stops at the given limit; the extra pixel keeps a line that exactly fills the
        // width from losing its last character.
        float w = font->CalcTextSizeA(px, wrap + 1, 0, from, to).x;
        float x = r.x;
        if (column == 1)
            x += (r.width - w) / 2;
        else if (column == 2)
            x += r.width - w;
        list.AddText(font, px, {x + shadow, top + shadow + px * 0.05f}, ToU32({0, 0, 0, 0.45f * colour.a}),
                     from, to);
        list.AddText(font, px, {x, top + px * 0.05f}, ToU32(colour), from, to);
        top += px * 1.1f;
    }
}

void UiPass::Draw(const std::vector<UiDrawItem>& items, int width, int height) {
    if (!ready_) return;
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = {float(width), float(height)};
    io.DisplayFramebufferScale = {1, 1};
    io.DeltaTime = 1.0f / 60.0f;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const UiDrawItem& item : items) {
        const Rect& c = item.clip;
        // The last argument intersects this rectangle with the clip already in force, which keeps
        // drawing inside the screen.
        list.PushClipRect({c.x, float(height) - (c.y + c.height)}, {c.x + c.width, float(height) - c.y},
                          true);
        switch (item.kind) {
        case UiDrawKind::Image:
            DrawImage(list, item, height);
            break;
        case UiDrawKind::Text:
            DrawText(list, item, height);
            break;
        case UiDrawKind::RawImage: {
            GLuint id = textures_.Runtime(item.texture);
            Color colour = item.greyed ? Grey(item.color) : item.color;
            list.AddImage(
                ImTextureID(intptr_t(id)), {item.rect.x, float(height) - (item.rect.y + item.rect.height)},
                {item.rect.x + item.rect.width, float(height) - item.rect.y}, {0, 0}, {1, 1}, ToU32(colour));
            break;
        }
        }
        list.PopClipRect();
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace th::gl
