/*
 * Runs a routine that waits, then sets the rain, lightning and preset widgets in that order,
 * skipping those not assigned.
 */
#include "game/gameplay/WeatherSet.h"

#include "engine/core/Fields.h"

namespace th {

Routine WeatherSet::Preset() {
    co_await WaitForSeconds{0.5f};
    if (rainToggle) rainToggle->SetIsOn(true);
    if (lightningToggle) lightningToggle->SetIsOn(true);
    if (dropdown) dropdown->SetValue(4);
}

void WeatherSet::Reflect(Fields& f) {
    f("rainToggle", rainToggle);
    f("lightningToggle", lightningToggle);
    f("dropdown", dropdown);
}

} // namespace th
