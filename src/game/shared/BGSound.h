#pragma once
// The music holder: one for the whole run, surviving every scene load. It owns the menu
// music, the gameplay music and the button click sound; callers decide what plays.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace th {

class BGSound : public Behaviour {
public:
    static Ref<BGSound> Instance;

    Ref<AudioSource> splashMusic;
    Ref<AudioSource> gamePlayMusic;
    Ref<AudioSource> btnSound;

    // A copy in a later scene destroys its whole object and does nothing else.
    void Awake() override;

    // The play calls start a track only if it is not already playing.
    void SplashMusicPlay();
    void SplashMusicStop();
    void GamePlayMusicPlay();
    void GamePlayMusicStop();

    void Reflect(Fields& f) override;
};

} // namespace th
