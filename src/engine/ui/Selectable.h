#pragma once
// Base of the widgets a player operates (Button, Toggle, Dropdown, Scrollbar). A widget
// responds only while it is active and enabled and interactable, and every canvas group above
// it is interactable. targetGraphic is the part the renderer tints by state (optional).

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

#include <vector>

namespace th {

class Graphic;

class Selectable : public Behaviour, public PointerHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;
    // The keyboard focus starts here when nothing on screen has it yet (a screen's main action).
    bool focusFirst = false;

    Selectable();
    ~Selectable() override;
    // Every selectable that exists, in the order they were made.
    static const std::vector<Selectable*>& All();

    // interactable, and allowed by every canvas group above.
    bool IsInteractable() const;
    // Whether a player's press would act on it now: IsInteractable and active and enabled.
    bool respondsToPointer() const { return isActiveAndEnabled() && IsInteractable(); }

    bool takesPress() const override { return true; }

    void Reflect(Fields& f) override;
};

} // namespace th
