/*
 * Enabled Environments register themselves in one shared list, whose front is the current one.
 */
#include "engine/render/Environment.h"

#include "engine/core/Fields.h"

#include <algorithm>
#include <vector>

namespace th {
namespace {
std::vector<Environment*>& Environments() {
    // Built on first use, whatever the static initialisation order; it does not own the pointers.
    static std::vector<Environment*> all;
    return all;
}
} // namespace

Environment* Environment::Current() {
    return Environments().empty() ? nullptr : Environments().front();
}
void Environment::OnEnable() {
    Environments().push_back(this);
}
void Environment::OnDisable() {
    // The others keep their order: with A then B enabled, disabling A makes B current, and A
    // re-enabled queues behind B.
    std::erase(Environments(), this);
}

void Environment::Reflect(Fields& f) {
    f("skyTop", skyTop);
    f("skyHorizon", skyHorizon);
    f("ambient", ambient);
    f("groundColor", groundColor);
    f("fogDensity", fogDensity);
    f("stars", stars);
    f("lampsOn", lampsOn);
}

} // namespace th
