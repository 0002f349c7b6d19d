#include "engine/ui/Selectable.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace th {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(gameObject());
}

void Selectable::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("interactable", interactable);
    f("targetGraphic", targetGraphic);
}

} // namespace th
