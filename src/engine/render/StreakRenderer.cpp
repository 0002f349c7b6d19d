#include "engine/render/StreakRenderer.h"

#include "engine/core/Fields.h"

#include <algorithm>

namespace th {
namespace {
std::vector<StreakRenderer*>& Enabled() {
    static std::vector<StreakRenderer*> all;
    return all;
}
} // namespace

const std::vector<StreakRenderer*>& StreakRenderer::All() {
    return Enabled();
}
void StreakRenderer::OnEnable() {
    Enabled().push_back(this);
}
void StreakRenderer::OnDisable() {
    std::erase(Enabled(), this);
}

void StreakRenderer::Reflect(Fields& f) {
    f("color", color);
}

} // namespace th
