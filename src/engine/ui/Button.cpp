/*
 * Passes a click on to onClick when the button responds, and reflects that event after
 * Selectable's own fields.
 */
#include "engine/ui/Button.h"

#include "engine/core/Fields.h"

namespace th {

bool Button::Press() {
    if (!respondsToPointer()) return false;
    onClick.Invoke();
    return true;
}

void Button::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("onClick", onClick);
}

} // namespace th
