#pragma once
// Plays one clip at a time. Play starts the clip from its beginning, and restarts it if it is
// already playing. A source whose object is activated (or that is enabled) with playOnAwake
// plays at once; deactivating or disabling it stops it. isPlaying turns false when a clip
// that does not loop reaches its end (AudioSystem.h says when that is seen) or is stopped; it
// stays true under the global pause (AudioListener.h).
//
// Scene JSON: {"type": "AudioSource", "clip": "Music/Menu", "loop": true, "volume": 0.8,
//              "playOnAwake": true, "pitch": 1}

#include "engine/audio/AudioBackend.h"
#include "engine/core/Behaviour.h"

namespace th {

class AudioSource : public Behaviour {
public:
    AudioClip clip;
    // Read when a clip starts; changing it does not affect the clip already playing.
    bool loop = false;
    bool playOnAwake = true;

    // 0..1, clamped; applies to the clip playing too.
    float volume() const { return volume_; }
    void SetVolume(float volume);
    // The playing rate of a looping clip (AudioBackend::SetPitch); applies to the clip playing
    // too.
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);

    // A warning, and nothing else, on an inactive object or a disabled source.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Seconds, 0 when unknown or without an AudioSystem.
    float clipLength() const;

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Reflect(Fields& f) override;

private:
    float volume_ = 1;
    float pitch_ = 1;
    VoiceId voice_ = 0;
};

} // namespace th
