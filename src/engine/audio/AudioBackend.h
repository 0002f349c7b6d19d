#pragma once
// The sound device behind AudioSystem. A backend plays voices: one playing of one clip,
// named by the id Play returns. Main thread only. Implementations: NullAudioBackend (silent,
// records what was asked, for tests and headless runs) and the SDL2_mixer backend.

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cstdint>

namespace th {

using VoiceId = uint64_t; // 0 is no voice

struct VoiceSettings {
    float volume = 1; // 0..1
    bool loop = false;
    // Created held at its start (a source started while audio is paused).
    bool paused = false;
};

inline float ClampPitch(float pitch) {
    return std::clamp(pitch, 0.25f, 4.0f);
}

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // 0 (and the backend's own log line) when the clip cannot be played.
    virtual VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) = 0;
    // Ending a voice that has already ended is harmless.
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    // The playing rate of a looping voice, 1 its clip's own (an engine's note following its
    // revs); clamped to 0.25..4. A voice that does not loop keeps its rate.
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    // True from Play until the voice is stopped or, not looping, reaches its clip's end; a
    // paused voice is still playing.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    // Seconds, or 0 when the clip cannot be loaded.
    virtual float ClipLength(const AudioClip& clip) = 0;
    // Once per frame with the real time that passed; a backend with its own device clock may
    // ignore it.
    virtual void Advance(float realSeconds) { (void)realSeconds; }
};

} // namespace th
