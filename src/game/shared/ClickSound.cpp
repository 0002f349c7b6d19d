/*
 * Without a music holder, or without its button sound, the click is silently skipped.
 */
#include "game/shared/ClickSound.h"

#include "game/shared/BGSound.h"
#include "game/state/Progress.h"

namespace th {

void PlayClickSound() {
    if (!Progress::SoundOn()) return;
    if (BGSound::Instance && BGSound::Instance->btnSound) BGSound::Instance->btnSound->Play();
}

} // namespace th
