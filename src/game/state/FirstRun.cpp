/*
 * Gives a new install its starting bike and mission.
 */
#include "game/state/FirstRun.h"

#include "engine/io/Prefs.h"
#include "game/state/PrefKeys.h"

namespace th {

void SeedFirstRun() {
    if (Prefs::GetInt(keys::FirstTimeInstall) != 0) return;
    Prefs::SetInt(keys::BikeOwned(0), 1);
    Prefs::SetInt(keys::MissionUnlock(1), 1);
    // Written last, so a seeding interrupted earlier is simply repeated.
    Prefs::SetInt(keys::FirstTimeInstall, keys::kFirstTimeInstallMark);
}

} // namespace th
