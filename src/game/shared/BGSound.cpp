/*
 * Keeps one music object alive across scene loads and starts or stops its two tracks on request. A
 * track that is not assigned is skipped without a message, so callers need not check.
 */
#include "game/shared/BGSound.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"

namespace th {

Ref<BGSound> BGSound::Instance;

void BGSound::Awake() {
    // Comparing with this keeps the registered holder from destroying itself should Awake run on
    // it again.
    if (Instance && Instance.Get() != this) {
        Destroy(&gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
}

void BGSound::SplashMusicPlay() {
    if (splashMusic && !splashMusic->isPlaying()) splashMusic->Play();
}

void BGSound::SplashMusicStop() {
    if (splashMusic) splashMusic->Stop();
}

void BGSound::GamePlayMusicPlay() {
    if (gamePlayMusic && !gamePlayMusic->isPlaying()) gamePlayMusic->Play();
}

void BGSound::GamePlayMusicStop() {
    if (gamePlayMusic) gamePlayMusic->Stop();
}

void BGSound::Reflect(Fields& f) {
    f("splashMusic", splashMusic);
    f("gamePlayMusic", gamePlayMusic);
    f("btnSound", btnSound);
}

} // namespace th
