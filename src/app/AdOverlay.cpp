/*
 * Builds the draw items of the rewarded-video overlay and turns keys, pad buttons and pointer
 * events into a request to close it. Drawing and input keep no copy of the video's state: both
 * read it from the RewardedVideoSdk singleton whenever they run. They also share CloseButtonRect,
 * so the area that reacts is the area that is painted. The constructor installs the draw and cover
 * hooks and the destructor clears them.
 */
#include "AdOverlay.h"

#include "engine/ui/Screen.h"
#include "engine/ui/UiDrawList.h"
#include "packages/ads/RewardedVideoSdk.h"

#include <algorithm>
#include <cmath>

namespace th {
namespace {

UiDrawItem Box(Rect r, Rect screen, Color colour, float corner = 0) {
    UiDrawItem item;
    item.rect = r;
    item.clip = screen;
    item.color = colour;
    item.cornerRadius = corner;
    return item;
}

UiDrawItem Label(Rect r, Rect screen, const std::string& text, float pixels, TextAlignment align) {
    UiDrawItem item;
    item.kind = UiDrawKind::Text;
    item.rect = r;
    item.clip = screen;
    item.color = {1, 1, 1, 1};
    item.text = text;
    item.fontPixels = pixels;
    item.fontStyle = FontStyle::Bold;
    item.alignment = align;
    return item;
}

// Items go in back to front: the opaque backdrop fills the screen, so it has to come before the
// video box and the labels. Sizes follow the shorter side; at 1920 x 1080 unit is 108 and the
// countdown text is 54 pixels.
void DrawOverlay(std::vector<UiDrawItem>& out, Vector2 size) {
    const ads::Overlay& o = ads::RewardedVideoSdk::Get().overlay();
    if (!o.visible) return;
    Rect screen{0, 0, size.x, size.y};
    float unit = std::min(size.x, size.y) / 10;
    out.push_back(Box(screen, screen, {0.02f, 0.02f, 0.03f, 1}));
    Rect video{size.x * 0.1f, size.y * 0.18f, size.x * 0.8f, size.y * 0.64f};
    out.push_back(Box(video, screen, {0.16f, 0.3f, 0.55f, 1}, unit * 0.3f));
    out.push_back(Label(video, screen, "REWARDED VIDEO", unit * 0.9f, TextAlignment::MiddleCenter));
    Rect top{unit * 0.4f, size.y - unit * 1.2f, size.x * 0.6f, unit};
    if (o.canClose) {
        out.push_back(Label(top, screen, "Reward earned!", unit * 0.5f, TextAlignment::MiddleLeft));
        Rect close = AdOverlay::CloseButtonRect(size);
        out.push_back(Box(close, screen, {0.85f, 0.25f, 0.2f, 1}, close.height * 0.3f));
        out.push_back(Label(close, screen, "X", close.height * 0.6f, TextAlignment::MiddleCenter));
    } else {
        // Rounds up, so 4.2 s left reads as 5 and 0 appears only when no time remains; max keeps a
        // slightly negative remainder from showing.
        int seconds = int(std::ceil(std::max(o.secondsLeft, 0.0)));
        out.push_back(Label(top, screen, "Reward in " + std::to_string(seconds) + " s", unit * 0.5f,
                            TextAlignment::MiddleLeft));
    }
}

} // namespace

AdOverlay::AdOverlay(UiSystem& ui) : ui_(ui) {
    SetUiOverlay(DrawOverlay);
    ui_.SetCover([] { return ads::RewardedVideoSdk::Get().overlay().visible; });
}

// Uses ui_, a reference, so the UiSystem must outlive this object.
AdOverlay::~AdOverlay() {
    ui_.SetCover(nullptr);
    SetUiOverlay(nullptr);
}

Rect AdOverlay::CloseButtonRect(Vector2 size) {
    // The factor 1.3 leaves a gap of 0.3 of a side to both edges: at 1920 x 1080 the side is 129.6
    // and the gap about 39 pixels.
    float side = std::min(size.x, size.y) * 0.12f;
    return {size.x - side * 1.3f, size.y - side * 1.3f, side, side};
}

void AdOverlay::Input() {
    auto& sdk = ads::RewardedVideoSdk::Get();
    if (!sdk.overlay().visible) {
        // Forgets a press begun on an overlay that has since gone, so that its release cannot
        // close the next one.
        pressed_ = false;
        return;
    }
    // The keys and pad buttons that close a panel close the video too, once it can be closed:
    // a player on a keyboard has no other way past it.
    const th::Input& input = ui_.input();
    bool closeKey = input.keyPressed(Key::Escape) || input.keyPressed(Key::Enter) ||
                    input.gamepadButtonPressed(GamepadButton::East) ||
                    input.gamepadButtonPressed(GamepadButton::South);
    if (closeKey && sdk.overlay().canClose) {
        sdk.PressClose();
        pressed_ = false;
        return;
    }
    Rect close = CloseButtonRect(Screen::size());
    for (const PointerEvent& e : input.pointerEvents()) {
        if (e.pointerId != 0) continue;
        // A press outside the button clears the flag, so sliding onto the button before release
        // does nothing. canClose is not asked here but at the release, so a press made during the
        // countdown counts if the video has ended by then.
        if (e.phase == PointerPhase::Down) pressed_ = close.Contains(e.position);
        if (e.phase == PointerPhase::Up) {
            if (pressed_ && close.Contains(e.position) && sdk.overlay().canClose) sdk.PressClose();
            pressed_ = false;
        }
    }
}

} // namespace th
