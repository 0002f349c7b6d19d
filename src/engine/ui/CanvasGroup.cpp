/*
 * Combines the group settings that apply to an object by walking from it up through its parents.
 * The three queries share ForEachGroup and differ only in what they fold: a product for alpha, a
 * logical and for the two flags. With no enabled group on the way they return 1 or true.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"

namespace th {
namespace {

// Visits the enabled groups from the object up, until one that ignores its parents.
template <class F> void ForEachGroup(const GameObject& object, F&& visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            visit(*g);
            // The flag stops the walk only after this object's remaining groups are visited, so
            // groups side by side all count.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) return;
    }
}

} // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1;
    // Clamping each factor keeps the product in 0..1; two groups at 0.5 give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= Clamp01(g.alpha); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
    return ok;
}

bool CanvasGroup::RaycastsAllowedAt(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
    return ok;
}

void CanvasGroup::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("alpha", alpha);
    f("interactable", interactable);
    f("blocksRaycasts", blocksRaycasts);
    f("ignoreParentGroups", ignoreParentGroups);
}

} // namespace th
