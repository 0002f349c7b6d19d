/*
 * Keeps one choice for the whole process; with High chosen, Over(Low) gives High, and setting Auto
 * withdraws the choice.
 */
#include "engine/render/QualityChoice.h"

namespace th::QualityChoice {
namespace {
RenderQuality chosen = RenderQuality::Auto;
} // namespace

RenderQuality Get() {
    return chosen;
}

void Set(RenderQuality quality) {
    chosen = quality;
}

RenderQuality Over(RenderQuality configured) {
    return chosen == RenderQuality::Auto ? configured : chosen;
}

} // namespace th::QualityChoice
