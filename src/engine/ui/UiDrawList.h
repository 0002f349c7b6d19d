#pragma once
// What the canvases look like this frame, as a flat list of things to draw, bottom first:
// each graphic's screen rectangle (pixels, y up, as the widgets lay out), its colour with the
// opacity it is drawn at, and what it shows. The GL renderer turns the list into Dear ImGui
// draw calls; tests read it to check layout without a window. Built by BuildUiDrawList once
// per frame in the render phase, after animation has moved and faded the panels.
//
// Graphics that are fully transparent or under an inactive object are left out. A graphic on
// a widget that does not respond to the pointer (a button that is not interactable, or under
// a group that is not) is marked greyed. A RectMask clips what is below it (clip). An open
// drop-down's list comes last, over every canvas; the keyboard focus (UiNavigator) is outlined
// just below it.

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture.h"

#include <functional>
#include <string>
#include <vector>

namespace th {

class Graphic;

enum class UiDrawKind { Image, Text, RawImage };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    Rect rect;   // screen pixels, y up
    Rect clip;   // screen pixels; the whole screen when nothing clips
    Color color; // alpha already multiplied by the groups' and the widget's opacity
    bool greyed = false;
    const Graphic* source = nullptr; // null for parts the list adds (drop-down entries, overlays)

    // Image
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1;
    // Draws as a rounded panel when the sprite has no file (0 for square corners, pixels).
    float cornerRadius = 0;
    // Degrees counter-clockwise on screen about the rectangle's centre: the turn of the image's
    // own object about Z (an on-screen steering wheel). Layout and clicks ignore it.
    float rotation = 0;

    // Text
    std::string text;
    float fontPixels = 0; // fontSize in canvas units times the scale it is drawn at
    FontStyle fontStyle = FontStyle::Normal;
    TextAlignment alignment = TextAlignment::UpperLeft;

    // RawImage
    Texture texture;

    bool operator==(const UiDrawItem&) const = default;
};

std::vector<UiDrawItem> BuildUiDrawList(Vector2 screenSize);

// Something drawn over every canvas that no scene owns (an advertising overlay): called after
// the list is built, to append its items. One at a time; an empty function removes it.
void SetUiOverlay(std::function<void(std::vector<UiDrawItem>&, Vector2 screenSize)> overlay);

} // namespace th
