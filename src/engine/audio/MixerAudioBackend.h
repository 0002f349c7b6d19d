#pragma once
// Sound through SDL2_mixer: each voice is a mixer channel playing a clip decoded whole into
// memory (WAV or OGG: content/sounds/<path>.wav, or .ogg, as AudioClip.h names them). Music
// is a clip like any other, looping. 32 channels; a Play beyond them takes nothing and
// returns 0 with a warning. A looping voice's pitch is a mixer effect on its channel that
// reads the clip at the pitch's rate (LoopResampler) in place of the mixer's own reading.
//
// Open fails (null, one log line) when the machine has no sound device; the app then uses
// NullAudioBackend and the game runs on silent. Under SDL_AUDIODRIVER=dummy it opens and
// plays in real time on a device nobody hears (the tests use that). Main thread only; close
// it (destroy it) after the AudioSystem that uses it.

#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

namespace th {

class MixerAudioBackend final : public AudioBackend {
public:
    // soundDir: the folder that holds the clips (usually <content>/sounds).
    static std::unique_ptr<MixerAudioBackend> Open(const std::string& soundDir);
    ~MixerAudioBackend() override;

    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    bool IsPlaying(VoiceId voice) const override;
    float ClipLength(const AudioClip& clip) override;

    struct Impl;

private:
    explicit MixerAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace th
