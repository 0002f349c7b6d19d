/*
 * Forwards the global pause to the current AudioSystem, which holds the state; nothing is stored
 * here.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace th {

void AudioListener::SetPause(bool paused) {
    if (AudioSystem* s = AudioSystem::Current()) s->SetPaused(paused);
}

bool AudioListener::paused() {
    AudioSystem* s = AudioSystem::Current();
    return s && s->paused();
}

} // namespace th
