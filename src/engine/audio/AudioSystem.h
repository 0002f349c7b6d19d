#pragma once
// Runs the sound of the engine over one backend, and holds the global pause. Whoever sets up
// the engine makes one and adds it: `AudioSystem audio(backend); engine.AddSystem(&audio);`.
// While it exists it is the current one that AudioSources and AudioListener use (one at a
// time; it removes itself from the engine when destroyed). Without one, sources are silent
// and never playing.
//
// Sound runs on real time: the time scale does not slow it, only the global pause holds it.
// In each frame's input phase the backend advances by the engine's real frame time (clamped
// like every frame's), so a clip's end is seen from the first frame at which its length has
// passed since the frame it started in, and a fixed-step headless run is reproducible.

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"

#include <vector>

namespace th {

class AudioSystem final : public EngineSystem {
public:
    explicit AudioSystem(AudioBackend& backend);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Null when none exists.
    static AudioSystem* Current();
    AudioBackend& backend() { return backend_; }

    // A voice that starts held while audio is paused.
    VoiceId Play(const AudioClip& clip, float volume, bool loop);
    void Stop(VoiceId voice);
    bool IsPlaying(VoiceId voice) const { return voice != 0 && backend_.IsPlaying(voice); }
    void SetVolume(VoiceId voice, float volume);
    void SetPitch(VoiceId voice, float pitch);
    float ClipLength(const AudioClip& clip) { return backend_.ClipLength(clip); }

    // Pausing holds every playing voice where it is; resuming lets them go on.
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

    void Input() override;

private:
    AudioBackend& backend_;
    std::vector<VoiceId> voices_; // started and not yet seen ending
    bool paused_ = false;
};

} // namespace th
