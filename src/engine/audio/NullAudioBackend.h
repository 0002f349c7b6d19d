#pragma once
// A silent backend. Each clip has a length from the table it is given (clips not in it last
// defaultLength seconds); a voice plays for that long in the real time AudioSystem passes to
// Advance (a paused voice does not age), then ends unless it loops. Every request is written
// to calls() as a line, for tests:
//   "play 1 Sounds/Click", "play 2 Music/Menu loop paused", "stop 1", "pause 2", "resume 2",
//   "volume 2 0.5", "pitch 2 1.5"

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace th {

class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(std::map<std::string, float> clipLengths = {}, float defaultLength = 1)
        : lengths_(std::move(clipLengths)), defaultLength_(defaultLength) {}

    void SetClipLength(const std::string& clipPath, float seconds) { lengths_[clipPath] = seconds; }
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    bool IsPaused(VoiceId voice) const;
    float Volume(VoiceId voice) const;
    float Pitch(VoiceId voice) const; // 1 for a voice whose pitch was never set

    VoiceId Play(const AudioClip& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPitch(VoiceId voice, float pitch) override;
    bool IsPlaying(VoiceId voice) const override { return voices_.count(voice) > 0; }
    float ClipLength(const AudioClip& clip) override;
    void Advance(float realSeconds) override;

private:
    struct Voice {
        std::string clip;
        VoiceSettings settings;
        float length = 0;
        float played = 0;
        float pitch = 1;
    };
    std::map<std::string, float> lengths_;
    float defaultLength_;
    std::map<VoiceId, Voice> voices_;
    std::vector<std::string> calls_;
    VoiceId nextVoice_ = 1;
};

} // namespace th
