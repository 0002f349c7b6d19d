/*
 * Keeps one set of game hooks for the whole program: Connect replaces it, Hooks reads it.
 */
#include "packages/traffic/TrafficBook.h"

namespace th::traffic {
namespace {

TrafficHooks& Stored() {
    static TrafficHooks hooks;
    return hooks;
}

} // namespace

void Connect(TrafficHooks hooks) {
    Stored() = std::move(hooks);
}

const TrafficHooks& Hooks() {
    return Stored();
}

} // namespace th::traffic
