/*
 * Copies the player's speed from the game manager to the HUD text; without a manager or player the
 * last text stays.
 */
#include "game/gameplay/SpeedReadout.h"

#include "engine/core/Fields.h"
#include "game/gameplay/GameManager.h"

#include <cmath>

namespace th {

void SpeedReadout::LateUpdate() {
    if (!speedText || !GameManager::Manager || !GameManager::Manager->player) return;
    speedText->text = FormatSpeed(GameManager::Manager->player->speedKmh());
}

std::string SpeedReadout::FormatSpeed(float kmh) {
    // Halves round away from zero: 0.5 reads as 1.
    return std::to_string(std::lround(std::fabs(kmh))) + " km/h";
}

void SpeedReadout::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("speedText", speedText);
}

} // namespace th
