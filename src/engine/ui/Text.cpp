/*
 * Maps a text's own fields to their keys, after those the Graphic base reflects.
 */
#include "engine/ui/Text.h"

#include "engine/core/Fields.h"

namespace th {

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("fontStyle", fontStyle);
    f("alignment", alignment);
}

} // namespace th
