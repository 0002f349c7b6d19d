#pragma once
// Streaks are drawn, as by a window's renderer, for the life of the test: without one the rain
// does no work.

#include "engine/render/StreakRenderer.h"

namespace th::test {

struct StreaksDrawn {
    StreaksDrawn() { StreakRenderer::SetDrawn(true); }
    ~StreaksDrawn() { StreakRenderer::SetDrawn(false); }
    StreaksDrawn(const StreaksDrawn&) = delete;
    StreaksDrawn& operator=(const StreaksDrawn&) = delete;
};

} // namespace th::test
