#pragma once
// A texture made at run time (a downloaded poster) drawn over its rectangle, tinted by color.
// Without a texture it draws nothing, but still takes clicks if raycastTarget is on.

#include "engine/ui/Graphic.h"
#include "engine/ui/Texture.h"

namespace th {

class RawImage : public Graphic {
public:
    Texture texture;
};

} // namespace th
