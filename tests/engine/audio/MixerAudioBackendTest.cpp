/*
 * Plays a short generated tone through the SDL2_mixer backend and checks how voices end, loop,
 * pause and resume, and what a clip without a file gives. The fixture writes the tone under the
 * test's content folder, opens the backend on that folder and skips the test when no audio can be
 * opened. Playback advances in real time apart from the test, so the tests poll a voice's state
 * through Eventually, and use the end of one voice as the clock for another.
 */
#include "EngineFixture.h"

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Log.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace th::test {
namespace {

using namespace std::chrono_literals;

// A mono 16-bit tone of `seconds`.
void WriteWav(const std::filesystem::path& path, double seconds) {
    std::filesystem::create_directories(path.parent_path());
    const uint32_t rate = 22050;
    auto samples = uint32_t(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 36 bytes of header plus the data. For 0.1 s
    // that is 2205 samples, 4410 data bytes and a size of 4446.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    for (uint32_t i = 0; i < samples; ++i)
        u16(uint16_t(int16_t(8000 * std::sin(i * 0.2))));
}

// The dummy driver plays in real time on its own thread: wait for a state, never for a time.
template <class F> bool Eventually(F&& done) {
    // Polls for about 3 s at most, then looks once more, so a state that never comes fails the
    // test without hanging it.
    for (int i = 0; i < 300; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(10ms);
    }
    return done();
}

class MixerAudioBackendTest : public EngineTest {
public:
    void SetUp() override {
        // The last argument, 0, keeps a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        WriteWav(content / "sounds" / "Sounds" / "Beep.wav", 0.1);
        backend = MixerAudioBackend::Open((content / "sounds").string());
        if (!backend) GTEST_SKIP() << "SDL2_mixer cannot open even the dummy audio driver here";
    }
    std::unique_ptr<MixerAudioBackend> backend;
    const AudioClip beep{"Sounds/Beep"};
};

TEST_F(MixerAudioBackendTest, AClipPlaysToItsEndAndReportsItsLength) {
    EXPECT_NEAR(backend->ClipLength(beep), 0.1f, 0.01f);
    VoiceId voice = backend->Play(beep, {});
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->IsPlaying(voice));
    EXPECT_TRUE(Eventually([&] { return !backend->IsPlaying(voice); })) << "a clip that does not loop ends";
    backend->Stop(voice); // harmless after the end
}

TEST_F(MixerAudioBackendTest, ALoopingVoicePlaysUntilStopped) {
    // In the braces the second value asks for a loop and the third for a paused start.
    VoiceId loop = backend->Play(beep, {1, true, false});
    VoiceId once = backend->Play(beep, {1, false, false});
    backend->SetPitch(loop, 2.5f); // the loop is then read by the pitch effect
    // The voice that plays once has the same clip, so its end shows that a full length has gone
    // by.
    ASSERT_TRUE(Eventually([&] { return !backend->IsPlaying(once); }));
    std::this_thread::sleep_for(150ms);
    EXPECT_TRUE(backend->IsPlaying(loop)) << "well past its clip's length";
    backend->Stop(loop);
    EXPECT_FALSE(backend->IsPlaying(loop));
}

TEST_F(MixerAudioBackendTest, APausedVoiceHoldsAndGoesOnWhenResumed) {
    VoiceId held = backend->Play(beep, {1, false, true});
    VoiceId paused = backend->Play(beep, {1, false, false});
    backend->Pause(paused);
    // Started after the other two are held, so its end proves they outlasted a whole clip.
    VoiceId marker = backend->Play(beep, {1, false, false});
    ASSERT_TRUE(Eventually([&] { return !backend->IsPlaying(marker); })) << "a clip's length has passed";
    EXPECT_TRUE(backend->IsPlaying(held)) << "started paused: still at its start";
    EXPECT_TRUE(backend->IsPlaying(paused)) << "a paused voice counts as playing";
    backend->Resume(held);
    backend->Resume(paused);
    EXPECT_TRUE(Eventually([&] { return !backend->IsPlaying(held) && !backend->IsPlaying(paused); }));
}

TEST_F(MixerAudioBackendTest, AClipWithoutAFileIsLoggedOnceAndNotPlayed) {
    LogCapture log;
    // A play that fails gives voice 0. Two plays and a length query share a single warning.
    EXPECT_EQ(backend->Play({"Music/Nowhere"}, {}), 0u);
    EXPECT_EQ(backend->Play({"Music/Nowhere"}, {}), 0u);
    EXPECT_EQ(backend->ClipLength({"Music/Nowhere"}), 0.0f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Sound \"Music/Nowhere\" has no file under " + (content / "sounds").string()));
}

} // namespace
} // namespace th::test
