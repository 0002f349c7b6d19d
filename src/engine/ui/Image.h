#pragma once
// A sprite drawn over its rectangle, tinted by color. sprite names an image under
// content/sprites without extension; "" draws a plain rectangle of the colour.
// A Filled image draws only fillAmount of itself (a loading bar, a countdown ring): from the
// side fillOrigin names, left 0 / right 1 for Horizontal and bottom 0 / top 1 for Vertical;
// Radial360 starts at bottom 0, right 1, top 2 or left 3 and turns clockwise unless
// fillClockwise is false. Clicks hit the whole rectangle whatever the fill.

#include "engine/ui/Graphic.h"

#include <string>

namespace th {

enum class ImageType { Simple = 0, Filled = 1 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
public:
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;

    // 0..1; the setter (and a scene file) clamps into that range.
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

    void Reflect(Fields& f) override;

private:
    float fillAmount_ = 1;
};

} // namespace th
