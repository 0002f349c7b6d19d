#include "engine/audio/MixerAudioBackend.h"

#include "engine/audio/LoopResampler.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/io/FileRead.h"

#include <SDL.h>
#include <SDL_mixer.h>
#ifdef TRAILHAUL_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <array>
#include <atomic>
#include <map>
#include <set>
#include <vector>

namespace th {
namespace {
constexpr int kChannels = 32;

#ifdef TRAILHAUL_HAVE_ALSA
// ALSA prints its own lines to stderr for every device it fails to open; SDL's error says the
// same in one line, which is what we log.
void QuietAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

// What the mixer effect of a looping channel reads. The main thread writes `reader` only while
// the channel has no effect (before it plays); the pitch it may change at any time.
struct PitchedLoop {
    LoopResampler reader;
    int channels = 2;
    std::atomic<float> pitch{1};
};

// Runs on the mixer's thread with the chunk's next bytes in `stream`, before the channel's
// volume: overwritten with the clip read at the pitch's rate.
void ReadPitched(int, void* stream, int bytes, void* loop) {
    auto& l = *static_cast<PitchedLoop*>(loop);
    size_t frames = size_t(bytes) / sizeof(int16_t) / size_t(l.channels);
    l.reader.Fill(static_cast<int16_t*>(stream), frames, l.pitch.load(std::memory_order_relaxed));
}
} // namespace

struct MixerAudioBackend::Impl {
    std::string soundDir;
    std::map<std::string, Mix_Chunk*> chunks; // null: tried and not playable
    std::set<std::string> reported;
    std::vector<VoiceId> owner = std::vector<VoiceId>(kChannels, 0); // channel -> voice
    std::map<VoiceId, int> channels;
    VoiceId next = 1;
    int frequency = 0, channelsOut = 0;
    Uint16 format = 0;
    std::array<PitchedLoop, kChannels> loops;

    Mix_Chunk* Chunk(const AudioClip& clip) {
        auto it = chunks.find(clip.path);
        if (it != chunks.end()) return it->second;
        Mix_Chunk* chunk = nullptr;
        bool found = false;
        for (const char* ext : {".wav", ".ogg"}) {
            std::string path = soundDir + "/" + clip.path + ext;
            std::string bytes;
            FileRead read = ReadWholeFile(path, kMediaFileLimit, bytes);
            if (read.status == FileRead::Status::Missing) continue;
            found = true;
            if (!read) {
                Log::Warning("Sound " + read.Error());
                break;
            }
            // The mixer decodes the whole sound into its own buffer, so the bytes can go after.
            chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
            if (!chunk) Log::Warning("Sound " + path + " cannot be decoded: " + Mix_GetError());
            break;
        }
        if (!found && !reported.count(clip.path)) {
            Log::Warning("Sound \"" + clip.path + "\" has no file under " + soundDir);
            reported.insert(clip.path);
        }
        chunks[clip.path] = chunk;
        return chunk;
    }

    // The voice's channel while the channel still plays that voice, else -1.
    int ChannelOf(VoiceId voice) const {
        auto it = channels.find(voice);
        if (it == channels.end()) return -1;
        int c = it->second;
        return owner[size_t(c)] == voice ? c : -1;
    }
};

MixerAudioBackend::MixerAudioBackend(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(const std::string& soundDir) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("No sound: ") + SDL_GetError() + "; the game runs silent");
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
#ifdef TRAILHAUL_HAVE_ALSA
    snd_lib_error_set_handler(QuietAlsa);
#endif
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(std::string("No sound device: ") + Mix_GetError() + "; the game runs silent");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    auto impl = std::make_unique<Impl>();
    impl->soundDir = soundDir;
    Mix_QuerySpec(&impl->frequency, &impl->format, &impl->channelsOut);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(impl)));
}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : impl_->chunks)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

VoiceId MixerAudioBackend::Play(const AudioClip& clip, const VoiceSettings& settings) {
    Mix_Chunk* chunk = impl_->Chunk(clip);
    if (!chunk) return 0;
    // A channel is free when it is silent; its old voice then reads as ended.
    int channel = -1;
    for (int c = 0; c < kChannels && channel < 0; ++c)
        if (!Mix_Playing(c)) channel = c;
    if (channel < 0) {
        Log::Warning("Sound \"" + clip.path + "\" not played: every channel is busy");
        return 0;
    }
    // Silent until paused, so a voice started paused makes no sound at all.
    Mix_Volume(channel, 0);
    // The pitch effect works on the device's 16-bit samples, which Mix_LoadWAV converts to.
    Mix_UnregisterAllEffects(channel); // a failed Play may have left one
    if (settings.loop && impl_->format == AUDIO_S16SYS && impl_->channelsOut > 0) {
        PitchedLoop& loop = impl_->loops[size_t(channel)];
        loop.channels = impl_->channelsOut;
        loop.reader = LoopResampler(reinterpret_cast<const int16_t*>(chunk->abuf),
                                    chunk->alen / sizeof(int16_t) / size_t(impl_->channelsOut), impl_->channelsOut);
        loop.pitch = 1;
        Mix_RegisterEffect(channel, ReadPitched, nullptr, &loop);
    }
    if (Mix_PlayChannel(channel, chunk, settings.loop ? -1 : 0) < 0) {
        Log::Warning("Sound \"" + clip.path + "\" not played: " + Mix_GetError());
        return 0;
    }
    if (settings.paused) Mix_Pause(channel);
    Mix_Volume(channel, int(Clamp01(settings.volume) * MIX_MAX_VOLUME));
    VoiceId id = impl_->next++;
    impl_->owner[size_t(channel)] = id;
    impl_->channels[id] = channel;
    return id;
}

void MixerAudioBackend::Stop(VoiceId voice) {
    int c = impl_->ChannelOf(voice);
    impl_->channels.erase(voice);
    if (c < 0) return;
    Mix_HaltChannel(c);
    impl_->owner[size_t(c)] = 0;
}

void MixerAudioBackend::Pause(VoiceId voice) {
    if (int c = impl_->ChannelOf(voice); c >= 0) Mix_Pause(c);
}

void MixerAudioBackend::Resume(VoiceId voice) {
    if (int c = impl_->ChannelOf(voice); c >= 0) Mix_Resume(c);
}

void MixerAudioBackend::SetVolume(VoiceId voice, float volume) {
    if (int c = impl_->ChannelOf(voice); c >= 0) Mix_Volume(c, int(Clamp01(volume) * MIX_MAX_VOLUME));
}

void MixerAudioBackend::SetPitch(VoiceId voice, float pitch) {
    // Only looping voices carry the effect (and only on a 16-bit device); the others keep their rate.
    if (int c = impl_->ChannelOf(voice); c >= 0) impl_->loops[size_t(c)].pitch = ClampPitch(pitch);
}

bool MixerAudioBackend::IsPlaying(VoiceId voice) const {
    int c = impl_->ChannelOf(voice);
    // Mix_Playing counts a paused channel as playing, as the interface wants.
    return c >= 0 && Mix_Playing(c);
}

float MixerAudioBackend::ClipLength(const AudioClip& clip) {
    Mix_Chunk* chunk = impl_->Chunk(clip);
    if (!chunk || impl_->frequency <= 0) return 0;
    int bytesPerSample = SDL_AUDIO_BITSIZE(impl_->format) / 8;
    return float(chunk->alen) / float(impl_->frequency * impl_->channelsOut * bytesPerSample);
}

} // namespace th
