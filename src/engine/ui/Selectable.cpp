/*
 * Keeps a shared list of all living widgets, which the constructor and destructor maintain, and
 * combines a widget's own switch with its canvas groups to decide whether it can be operated.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace th {
namespace {

std::vector<Selectable*>& Instances() {
    static std::vector<Selectable*> all;
    return all;
}

} // namespace

Selectable::Selectable() {
    Instances().push_back(this);
}

Selectable::~Selectable() {
    auto& all = Instances();
    // Erasing preserves creation order but shifts later entries, so do not destroy widgets while
    // looping over All().
    all.erase(std::find(all.begin(), all.end(), this));
}

const std::vector<Selectable*>& Selectable::All() {
    return Instances();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
    f("focusFirst", focusFirst);
}

} // namespace th
