/*
 * Flattens the canvases into draw items, back to front. Builder walks each canvas's objects depth
 * first, carrying the parent's frame and the current clip down, and appends an item for each
 * visible graphic it knows how to draw. The focus outline, the open drop-down's list and the
 * overlay callback then append to the same vector, so their order in BuildUiDrawList decides what
 * covers what.
 */
#include "engine/ui/UiDrawList.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace th {
namespace {

// The function-local static is constructed on first use, so it does not depend on the
// initialization order of other files' globals.
std::function<void(std::vector<UiDrawItem>&, Vector2)>& Overlay() {
    static std::function<void(std::vector<UiDrawItem>&, Vector2)> overlay;
    return overlay;
}

// Rectangles that do not meet give a zero size rather than a negative one: spans 0 to 100 and 150
// to 200 give x 150, width 0. Add drops graphics whose clip is empty.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A non-interactable widget on the object itself greys it at once. Otherwise the nearest ancestor
// widget naming this graphic as its target decides; ancestors that name another graphic are passed
// over.
bool Greyed(const GameObject& object, const Graphic* graphic) {
    if (auto* own = object.GetComponent<Selectable>(); own && own->enabled() && !own->IsInteractable())
        return true;
    // A widget tints the graphic it names, wherever that sits below it.
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (auto* s = o->GetComponent<Selectable>(); s && s->targetGraphic.Get() == graphic)
            return s->enabled() && !s->IsInteractable();
    return false;
}

class Builder {
public:
    explicit Builder(std::vector<UiDrawItem>& out) : out_(out) {}

    void Walk(const GameObject& object, const UiFrame& frame, Rect clip) {
        // Returning here skips the whole subtree, so children need no check of their ancestors. A
        // disabled canvas below cuts off its subtree the same way.
        if (!object.activeSelf()) return;
        if (auto* nested = object.GetComponent<Canvas>(); nested && !nested->enabled()) return;
        Rect rect = frame.screenRect();
        // The object's own graphics go in before its children, which therefore draw on top of it.
        // They also use the incoming clip: a RectMask narrows only what is below its object.
        for (Graphic* g : object.GetComponents<Graphic>())
            if (g->enabled()) Add(object, *g, frame, rect, clip);
        if (auto* mask = object.GetComponent<RectMask>(); mask && mask->enabled())
            clip = Intersect(clip, rect);
        // Each child's frame is derived from the one at hand, which avoids climbing the parent
        // chain again for every object.
        for (auto& child : object.children())
            Walk(*child, UiFrame::Within(frame, *child), clip);
    }

private:
    void Add(const GameObject& object, const Graphic& g, const UiFrame& frame, Rect rect, Rect clip) {
        float alpha = g.drawnAlpha();
        // Nearly invisible or fully clipped graphics yield no item, so the list can be shorter
        // than the set of enabled graphics.
        if (alpha <= 0.002f || clip.width <= 0 || clip.height <= 0) return;
        UiDrawItem item;
        item.rect = rect;
        item.clip = clip;
        item.color = g.color;
        item.color.a = alpha;
        item.greyed = Greyed(object, &g);
        item.source = &g;
        if (auto* image = dynamic_cast<const Image*>(&g)) {
            item.kind = UiDrawKind::Image;
            item.sprite = image->sprite;
            item.imageType = image->imageType;
            item.fillMethod = image->fillMethod;
            item.fillOrigin = image->fillOrigin;
            item.fillClockwise = image->fillClockwise;
            item.fillAmount = image->fillAmount();
            // Widgets and panels get the rounded look of a phone game; a plain colour fill
            // (a backdrop, a dimmer) stays square.
            if (!image->sprite.empty()) item.cornerRadius = std::min(rect.width, rect.height) * 0.22f;
            Quaternion q = object.transform().localRotation();
            // For a turn about Z alone, z and w are the sine and cosine of half the angle, hence
            // the doubling: a 90 degree turn gives atan2 45 degrees, then 90.
            item.rotation = 2 * std::atan2(q.z, q.w) * kRadToDeg;
        } else if (auto* text = dynamic_cast<const Text*>(&g)) {
            if (text->text.empty()) return;
            item.kind = UiDrawKind::Text;
            item.text = text->text;
            // A mirrored object has a negative scale, but the font size must stay positive: 14
            // units at scale -2 give 28 pixels.
            item.fontPixels = float(text->fontSize) * std::abs(frame.scale.y);
            item.fontStyle = text->fontStyle;
            item.alignment = text->alignment;
        } else if (auto* raw = dynamic_cast<const RawImage*>(&g)) {
            if (!raw->texture) return;
            item.kind = UiDrawKind::RawImage;
            item.texture = raw->texture;
        } else {
            return;
        }
        out_.push_back(std::move(item));
    }

    std::vector<UiDrawItem>& out_;
};

// A frame around the widget that keys act on, over everything but a drop-down list.
void AddFocusOutline(std::vector<UiDrawItem>& out, Rect whole) {
    UiNavigator* navigator = UiNavigator::Current();
    Selectable* focused = navigator ? navigator->focused() : nullptr;
    const auto* rect = focused ? focused->gameObject().GetComponent<UiRect>() : nullptr;
    if (!rect) return;
    Rect r = rect->ScreenRect();
    constexpr float kWidth = 6;
    // The strips lie outside the widget and leave its face uncovered. The two horizontal ones are
    // longer by kWidth at each end to fill the corners: for a widget at (100, 100) sized 200 x 50,
    // the lower strip starts at (94, 94) and is 212 x 6.
    const Rect sides[] = {{r.x - kWidth, r.y - kWidth, r.width + 2 * kWidth, kWidth},
                          {r.x - kWidth, r.y + r.height, r.width + 2 * kWidth, kWidth},
                          {r.x - kWidth, r.y, kWidth, r.height},
                          {r.x + r.width, r.y, kWidth, r.height}};
    for (const Rect& side : sides) {
        UiDrawItem item;
        item.rect = side;
        item.clip = whole;
        item.color = Color{1, 0.92f, 0.2f, 1};
        out.push_back(item);
    }
}

void AddDropdownList(std::vector<UiDrawItem>& out, Vector2 screen) {
    Dropdown* open = Dropdown::Expanded();
    if (!open) return;
    Rect whole{0, 0, screen.x, screen.y};
    // The entries are built outside the walk, so the opacity of the groups around the drop-down
    // has to be fetched here.
    float alpha = CanvasGroup::AlphaAt(open->gameObject());
    for (int i = 0; i < int(open->options.size()); ++i) {
        Rect r = open->OptionScreenRect(i);
        UiDrawItem back;
        back.rect = r;
        back.clip = whole;
        back.color =
            i == open->value() ? Color{0.98f, 0.62f, 0.1f, alpha} : Color{0.13f, 0.2f, 0.33f, alpha * 0.97f};
        out.push_back(back);
        UiDrawItem label;
        label.kind = UiDrawKind::Text;
        // Indent and font follow the row height: a row 40 high starts its text 12 pixels in,
        // narrows it by the same 12, and uses a 20 pixel font.
        label.rect = {r.x + r.height * 0.3f, r.y, r.width - r.height * 0.3f, r.height};
        label.clip = whole;
        label.color = {1, 1, 1, alpha};
        label.text = open->options[size_t(i)];
        label.fontPixels = r.height * 0.5f;
        label.alignment = TextAlignment::MiddleLeft;
        out.push_back(std::move(label));
    }
}

} // namespace

std::vector<UiDrawItem> BuildUiDrawList(Vector2 screenSize) {
    std::vector<UiDrawItem> out;
    Rect whole{0, 0, screenSize.x, screenSize.y};
    Builder builder(out);
    for (Canvas* canvas : Canvas::InDrawOrder()) {
        GameObject& root = canvas->gameObject();
        builder.Walk(root, UiFrame::Of(root, screenSize), whole);
    }
    AddFocusOutline(out, whole);
    AddDropdownList(out, screenSize);
    // Calling an empty std::function throws, so a removed overlay must be tested for first.
    if (Overlay()) Overlay()(out, screenSize);
    return out;
}

void SetUiOverlay(std::function<void(std::vector<UiDrawItem>&, Vector2)> overlay) {
    Overlay() = std::move(overlay);
}

} // namespace th
