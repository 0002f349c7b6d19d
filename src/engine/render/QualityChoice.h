#pragma once
// The picture quality chosen while the game runs (the player's, from the settings panel),
// over the setting "render.quality": Auto leaves the setting's preset, any other preset wins
// over it. The GL renderer is made with it and follows a change from its next frame; a headless
// run only keeps it. Auto until set.

#include "engine/render/RenderQuality.h"

namespace th::QualityChoice {

RenderQuality Get();
void Set(RenderQuality quality);
// The preset to draw with when the setting says `configured`: the choice, unless it is Auto.
RenderQuality Over(RenderQuality configured);

} // namespace th::QualityChoice
