/*
 * Plays the shared button sound only while the stored Sound setting is 0; other values mute it.
 */
#include "game/menu/ClickSound.h"

#include "engine/io/Prefs.h"
#include "game/menu/BGSound.h"
#include "game/state/PrefKeys.h"

namespace th {

void PlayClickSound() {
    if (Prefs::GetInt(keys::Sound) != 0) return;
    if (BGSound::Instance && BGSound::Instance->btnSound) BGSound::Instance->btnSound->Play();
}

} // namespace th
