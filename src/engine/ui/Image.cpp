/*
 * Binds the image's saved fields after those of its base class.
 */
#include "engine/ui/Image.h"

#include "engine/core/Fields.h"

namespace th {

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("sprite", sprite);
    f("imageType", imageType);
    f("fillMethod", fillMethod);
    f("fillOrigin", fillOrigin);
    f("fillClockwise", fillClockwise);
    f("fillAmount", fillAmount_);
    // Binding writes the field directly, past the setter's clamp.
    fillAmount_ = Clamp01(fillAmount_);
}

} // namespace th
