/*
 * Keeps one process-wide list of enabled input sources, which OnEnable appends to and OnDisable
 * erases from.
 */
#include "packages/vehicle/VehicleInput.h"

#include "engine/core/Fields.h"
#include "packages/vehicle/VehicleController.h"

#include <algorithm>

namespace th::vehicle {
namespace {

std::vector<VehicleInput*>& Sources() {
    static std::vector<VehicleInput*> sources;
    return sources;
}

} // namespace

// The live list, not a copy: enabling or disabling a source while looping over it invalidates the
// loop's iterators.
const std::vector<VehicleInput*>& VehicleInput::Enabled() {
    return Sources();
}

void VehicleInput::OnEnable() {
    if (std::find(Sources().begin(), Sources().end(), this) == Sources().end()) Sources().push_back(this);
}

void VehicleInput::OnDisable() {
    std::erase(Sources(), this);
}

void VehicleInput::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("vehicle", vehicle);
}

} // namespace th::vehicle
