#pragma once
// A button: a press and release over it fires onClick, but only while the button responds to
// the pointer (active in the hierarchy, enabled, interactable, its groups interactable).
// Invoking onClick, or calling a bound handler, from code fires regardless.

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace th {

class Button : public Selectable {
public:
    Event<> onClick;

    // What a player's click does: fires onClick if the button responds. True if it fired.
    bool Press();

    void OnPointerClick(const PointerEventData&) override { Press(); }
    void Reflect(Fields& f) override;
};

} // namespace th
