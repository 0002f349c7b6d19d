/*
 * Tracks the enabled streak renderers, added in OnEnable and erased in OnDisable, beside one
 * process-wide drawn flag.
 */
#include "engine/render/StreakRenderer.h"

#include "engine/core/Fields.h"

#include <algorithm>

namespace th {
namespace {
std::vector<StreakRenderer*>& Enabled() {
    static std::vector<StreakRenderer*> all;
    return all;
}
// Returned by reference so that drawn and SetDrawn share one static.
bool& Drawn() {
    static bool drawn = false;
    return drawn;
}
} // namespace

const std::vector<StreakRenderer*>& StreakRenderer::All() {
    return Enabled();
}

bool StreakRenderer::drawn() {
    return Drawn();
}
void StreakRenderer::SetDrawn(bool drawn) {
    Drawn() = drawn;
}
void StreakRenderer::OnEnable() {
    Enabled().push_back(this);
}
void StreakRenderer::OnDisable() {
    std::erase(Enabled(), this);
}

void StreakRenderer::Reflect(Fields& f) {
    // The streaks are not reflected; code has to fill them.
    f("color", color);
}

} // namespace th
