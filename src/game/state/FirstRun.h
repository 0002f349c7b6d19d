#pragma once
// First-run seeding: on the first menu load after installation, own bike 0 and unlock
// mission 1. Run by the menu hub each time it loads; writes only while "FirstTimeInstall"
// reads 0, and then exactly three keys in this order: CurrentBike_0, MissionUnlock_1,
// FirstTimeInstall.

namespace th {

void SeedFirstRun();

} // namespace th
