/*
 * Keeps a table of voices by id and a text log of the requests that took effect. Play adds an
 * entry, the setters and getters look it up, and Stop or Advance erases it, so being in the table
 * is what counts as playing. A request for an id no longer there changes nothing and logs nothing.
 * Voices age only in Advance, which erases the ended ones without a log line.
 */
#include "engine/audio/NullAudioBackend.h"

#include "engine/core/Format.h"

#include <cmath>

namespace th {

float NullAudioBackend::ClipLength(const AudioClip& clip) {
    auto it = lengths_.find(clip.path);
    return it == lengths_.end() ? defaultLength_ : it->second;
}

VoiceId NullAudioBackend::Play(const AudioClip& clip, const VoiceSettings& settings) {
    VoiceId id = nextVoice_++;
    // The length is fixed here, so a later SetClipLength affects only voices started after it.
    voices_[id] = {clip.path, settings, ClipLength(clip), 0};
    calls_.push_back("play " + std::to_string(id) + " " + clip.path + (settings.loop ? " loop" : "") +
                     (settings.paused ? " paused" : ""));
    return id;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (voices_.erase(voice)) calls_.push_back("stop " + std::to_string(voice));
}

void NullAudioBackend::Pause(VoiceId voice) {
    auto it = voices_.find(voice);
    // Pausing twice logs one line, as the log records changes of state; Resume mirrors this.
    if (it == voices_.end() || it->second.settings.paused) return;
    it->second.settings.paused = true;
    calls_.push_back("pause " + std::to_string(voice));
}

void NullAudioBackend::Resume(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end() || !it->second.settings.paused) return;
    it->second.settings.paused = false;
    calls_.push_back("resume " + std::to_string(voice));
}

void NullAudioBackend::SetVolume(VoiceId voice, float volume) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    it->second.settings.volume = volume;
    calls_.push_back("volume " + std::to_string(voice) + " " + ToText(volume));
}

void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    auto it = voices_.find(voice);
    // Pitch applies to looping voices only; for others the call leaves no trace. The log shows the
    // clamped value, not the one asked for.
    if (it == voices_.end() || !it->second.settings.loop) return;
    it->second.pitch = ClampPitch(pitch);
    calls_.push_back("pitch " + std::to_string(voice) + " " + ToText(it->second.pitch));
}

float NullAudioBackend::Pitch(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 1 : it->second.pitch;
}

bool NullAudioBackend::IsPaused(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it != voices_.end() && it->second.settings.paused;
}

float NullAudioBackend::Volume(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? 0 : it->second.settings.volume;
}

void NullAudioBackend::Advance(float realSeconds) {
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!v.settings.paused) v.played += realSeconds;
        // Sums of frame times must not miss the frame at which the clip's length has passed.
        bool ended = !v.settings.loop && v.played + 1e-5f >= v.length;
        // Erasing yields the next iterator, hence the loop header without an increment. With a
        // length of 1, a voice at 0.999995 already ends here.
        it = ended ? voices_.erase(it) : std::next(it);
    }
}

} // namespace th
