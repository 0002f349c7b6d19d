/*
 * Works out the pixel scale of a canvas and lists the root canvases in drawing order. InDrawOrder
 * walks the active scene and then the persistent one, and sorts what it gathered by sortOrder. The
 * list is built afresh on each call, so nothing has to be kept in step when canvases come and go.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Screen.h"

#include <algorithm>
#include <cmath>

namespace th {
namespace {

void CollectRootCanvases(GameObject* object, std::vector<Canvas*>& out) {
    if (!object->activeSelf()) return;
    if (auto* canvas = object->GetComponent<Canvas>()) {
        // A disabled canvas is left out but still ends the walk, so canvases nested under it are
        // not listed as roots.
        if (canvas->enabled()) out.push_back(canvas);
        return; // canvases further down belong to this one
    }
    for (auto& child : object->children())
        CollectRootCanvases(child.get(), out);
}

} // namespace

float Canvas::ScaleFactorFor(Vector2 screenSize) const {
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0)
        return 1;
    // For 2400x1080 against 1920x1080 at 0.5: log2(1.25) is about 0.32 and log2(1) is 0, the blend
    // is 0.16, and the scale is about 1.118.
    float byWidth = std::log2(screenSize.x / referenceResolution.x);
    float byHeight = std::log2(screenSize.y / referenceResolution.y);
    return std::exp2(Lerp(byWidth, byHeight, Clamp01(matchWidthOrHeight)));
}

float Canvas::scaleFactor() const {
    return ScaleFactorFor(Screen::size());
}

bool Canvas::isRootCanvas() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::InDrawOrder() {
    std::vector<Canvas*> out;
    if (!Engine::HasCurrent()) return out;
    Engine& engine = Engine::Current();
    for (GameObject* root : engine.activeScene().RootObjects())
        CollectRootCanvases(root, out);
    for (GameObject* root : engine.persistentScene().RootObjects())
        CollectRootCanvases(root, out);
    // The sort must be stable: canvases with equal sortOrder keep the order they were collected
    // in.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void Canvas::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("referenceResolution", referenceResolution);
    f("matchWidthOrHeight", matchWidthOrHeight);
    f("sortOrder", sortOrder);
}

} // namespace th
