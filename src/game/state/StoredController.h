#pragma once
// The control type the player chose in the settings, kept in "Controller" (0 arrows, 1 wheel,
// 2 tilt), as the vehicle package's mode. Empty for any other value, which leaves the
// package's mode as it was.

#include "packages/vehicle/VehicleSettings.h"

#include <optional>

namespace th {

std::optional<vehicle::MobileController> StoredController();

} // namespace th
