/*
 * Starts voices on the backend and lists those still running, so that the global pause can reach
 * them. Sources find the system through one static pointer, set in the constructor and cleared in
 * the destructor.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cassert>

namespace th {
namespace {

AudioSystem* currentSystem = nullptr;

} // namespace

AudioSystem::AudioSystem(AudioBackend& backend) : backend_(backend) {
    assert(!currentSystem && "only one AudioSystem may exist at a time");
    currentSystem = this;
}

AudioSystem::~AudioSystem() {
    if (currentSystem == this) currentSystem = nullptr;
    if (Engine::HasCurrent()) Engine::Current().RemoveSystem(this);
}

AudioSystem* AudioSystem::Current() {
    return currentSystem;
}

VoiceId AudioSystem::Play(const AudioClip& clip, float volume, bool loop) {
    VoiceId voice = backend_.Play(clip, {volume, loop, paused_});
    // An id of 0 means the clip did not start, so there is nothing to track.
    if (voice != 0) voices_.push_back(voice);
    return voice;
}

void AudioSystem::Stop(VoiceId voice) {
    if (voice == 0) return;
    backend_.Stop(voice);
    std::erase(voices_, voice);
}

void AudioSystem::SetVolume(VoiceId voice, float volume) {
    if (IsPlaying(voice)) backend_.SetVolume(voice, volume);
}

void AudioSystem::SetPitch(VoiceId voice, float pitch) {
    if (IsPlaying(voice)) backend_.SetPitch(voice, pitch);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    for (VoiceId v : voices_) {
        // A voice that ended since the last Input is still listed; it is passed over here.
        if (!backend_.IsPlaying(v)) continue;
        if (paused)
            backend_.Pause(v);
        else
            backend_.Resume(v);
    }
}

void AudioSystem::Input() {
    backend_.Advance(Engine::Current().unscaledDeltaTime());
    // Runs after Advance, so a voice whose clip ends within this frame's time is dropped in the
    // same call.
    std::erase_if(voices_, [&](VoiceId v) { return !backend_.IsPlaying(v); });
}

} // namespace th
