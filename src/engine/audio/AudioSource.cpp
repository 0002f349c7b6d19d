/*
 * Plays a clip through the current AudioSystem and keeps the id of the latest voice to steer it
 * by. Volume and pitch are stored here as well, so they can be set before Play and carry over to
 * the next voice.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace th {

void AudioSource::SetVolume(float volume) {
    volume_ = Clamp01(volume);
    if (AudioSystem* s = AudioSystem::Current()) s->SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = ClampPitch(pitch);
    if (AudioSystem* s = AudioSystem::Current()) s->SetPitch(voice_, pitch_);
}

void AudioSource::Play() {
    if (!enabled() || !gameObject().activeInHierarchy()) {
        Log::Warning("AudioSource.Play on inactive \"" + gameObject().name() + "\": nothing plays");
        return;
    }
    AudioSystem* s = AudioSystem::Current();
    if (!s || !clip) return;
    // The old voice ends before its id is overwritten; after that this source could no longer stop
    // it.
    s->Stop(voice_);
    voice_ = s->Play(clip, volume_, loop);
    // Starting a voice takes no pitch, so one other than 1 is sent again after each start.
    if (pitch_ != 1) s->SetPitch(voice_, pitch_);
}

void AudioSource::Stop() {
    if (AudioSystem* s = AudioSystem::Current()) s->Stop(voice_);
    voice_ = 0;
}

bool AudioSource::isPlaying() const {
    AudioSystem* s = AudioSystem::Current();
    return s && s->IsPlaying(voice_);
}

float AudioSource::clipLength() const {
    AudioSystem* s = AudioSystem::Current();
    return s && clip ? s->ClipLength(clip) : 0;
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("clip", clip.path);
    f("loop", loop);
    f("volume", volume_);
    // Reflect writes straight into the member, past SetVolume, so the range is restored here: 1.5
    // becomes 1.
    volume_ = Clamp01(volume_);
    f("pitch", pitch_);
    pitch_ = ClampPitch(pitch_);
    f("playOnAwake", playOnAwake);
    f.Handler("Play", &AudioSource::Play);
    f.Handler("Stop", &AudioSource::Stop);
}

} // namespace th
