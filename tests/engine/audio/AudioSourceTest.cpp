// Sources over the recording backend: restarts, the global pause, and when a clip ends.

#include "EngineFixture.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"

namespace th::test {
namespace {

using Lines = std::vector<std::string>;

// Every case starts with Music already sounding: it plays on awake, so opening the scene in the
// constructor gives it voice 1, and the first voice a case starts is voice 2. The expected lines
// rely on that numbering.
class AudioSources : public EngineTest {
public:
    AudioSources() {
        // The audio system has to be in the engine before the scene opens, as the play of Music
        // made during loading is what the first case expects to find recorded.
        engine->AddSystem(&audio);
        WriteScene("Menu", R"({"objects": [
            {"name": "Music", "components": [{"type": "AudioSource", "clip": "Music/Menu", "loop": true,
                                              "volume": 0.8}]},
            {"name": "Click", "components": [{"type": "AudioSource", "clip": "Sounds/Click", "playOnAwake": false}]},
            {"name": "Horn", "components": [{"type": "AudioSource", "clip": "Sounds/Horn", "playOnAwake": false}]}]})");
        EXPECT_TRUE(engine->OpenScene("Menu"));
    }
    // Dereferences the lookup unchecked, so the name must be one of the three in the scene. An
    // inactive object is found too: Report asks for Music after it has been deactivated.
    AudioSource& Source(const std::string& name) {
        return *engine->activeScene().Find(name)->GetComponent<AudioSource>();
    }
    // What the backend was asked since the last call, then whether each source is playing.
    Lines Report() {
        // The calls are copied before the log is cleared, so two reports in one case split its
        // calls into before and after.
        Lines out = backend.calls();
        backend.ClearCalls();
        for (const char* name : {"Music", "Click", "Horn"})
            out.push_back(std::string(name) + (Source(name).isPlaying() ? " playing" : " silent"));
        return out;
    }
    // Frames of 0.1 s.
    void Frames(int n) { Step(n, 0.1); }

    // Clip lengths are in seconds, and the cases pick their frame counts around them. The backend
    // stands before the system because the system is constructed from it; members are destroyed in
    // reverse, so the system goes first.
    NullAudioBackend backend{{{"Music/Menu", 3.0f}, {"Sounds/Click", 0.5f}, {"Sounds/Horn", 2.0f}}};
    AudioSystem audio{backend};
};

struct AudioCase {
    const char* name;
    std::function<Lines(AudioSources&)> run;
    Lines expected;
};
// googletest finds this by its name and prints the case's name in failure messages.
void PrintTo(const AudioCase& c, std::ostream* os) {
    *os << c.name;
}

class AudioHabits : public AudioSources, public ::testing::WithParamInterface<AudioCase> {};

TEST_P(AudioHabits, Hold) {
    EXPECT_EQ(GetParam().run(*this), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    , AudioHabits,
    ::testing::Values(
        AudioCase{"ASourceThatPlaysOnAwakeStartsWithTheScene",
                  [](AudioSources& t) { return t.Report(); },
                  {"play 1 Music/Menu loop", "Music playing", "Click silent", "Horn silent"}},
        AudioCase{"PlayingAPlayingSourceRestartsIt",
                  [](AudioSources& t) {
                      t.Source("Click").Play();
                      // The clip lasts 0.5 s. These 0.3 s and the 0.4 s after the restart add up
                      // to 0.7 s, so Click still plays at the end only because the second Play
                      // began its age again.
                      t.Frames(3);
                      t.backend.ClearCalls();
                      t.Source("Click").Play();
                      t.Frames(4);
                      return t.Report();
                  },
                  {"stop 2", "play 3 Sounds/Click", "Music playing", "Click playing", "Horn silent"}},
        AudioCase{"AGlobalPauseHoldsEveryPlayingSourceAndItStillCountsAsPlaying",
                  [](AudioSources& t) {
                      t.Source("Click").Play();
                      t.backend.ClearCalls();
                      // Pausing reaches voices 1 and 2 but makes no call for Horn, which has no
                      // voice. isPlaying stays true for the held sources.
                      AudioListener::SetPause(true);
                      Lines out = t.Report();
                      out.push_back(AudioListener::paused() ? "paused" : "not paused");
                      AudioListener::SetPause(false);
                      for (auto& line : t.Report())
                          out.push_back(line);
                      return out;
                  },
                  {"pause 1", "pause 2", "Music playing", "Click playing", "Horn silent", "paused",
                   "resume 1", "resume 2", "Music playing", "Click playing", "Horn silent"}},
        AudioCase{"ASourceStartedWhilePausedStartsHeld",
                  [](AudioSources& t) {
                      AudioListener::SetPause(true);
                      // Drops the start and the pause of Music, leaving Horn's play as the first
                      // line. That play carries the paused flag itself; no separate pause call
                      // follows it.
                      t.backend.ClearCalls();
                      t.Source("Horn").Play();
                      // Runs 3 s against Horn's 2 s, so a voice that aged while held would have
                      // ended here.
                      t.Frames(30);
                      AudioListener::SetPause(false);
                      return t.Report();
                  },
                  {"play 2 Sounds/Horn paused", "resume 1", "resume 2", "Music playing", "Click silent",
                   "Horn playing"}},
        AudioCase{"AClipThatDoesNotLoopEndsAfterItsLengthOfRealTime",
                  [](AudioSources& t) {
                      // With game time stopped, only the unscaled frame time can bring the clip to
                      // its end.
                      t.engine->SetTimeScale(0);
                      t.Source("Click").Play();
                      t.backend.ClearCalls();
                      // Four frames make 0.4 s of the 0.5 s clip, so it still plays; the fifth
                      // reaches 0.5 s and ends it.
                      t.Frames(4);
                      Lines out = t.Report();
                      t.Frames(1);
                      for (auto& line : t.Report())
                          out.push_back(line);
                      return out;
                  },
                  {"Music playing", "Click playing", "Horn silent", "Music playing", "Click silent",
                   "Horn silent"}},
        AudioCase{"ALoopingClipPlaysOnPastItsLength",
                  [](AudioSources& t) {
                      // Runs 4.5 s against Music's 3 s. The single play line shows that looping is
                      // left to the voice and needs no second call.
                      t.Frames(45);
                      return t.Report();
                  },
                  {"play 1 Music/Menu loop", "Music playing", "Click silent", "Horn silent"}},
        AudioCase{"PitchFollowsTheSourceIntoEveryLoopItPlays",
                  [](AudioSources& t) {
                      // The backend is given 4 for a requested 9, so the pitch is capped. Click's
                      // pitch of 2 produces no line, since its clip does not loop.
                      t.Source("Music").SetPitch(9);
                      t.Source("Click").SetPitch(2);
                      t.Source("Click").Play();
                      // The restart gives Music a new voice, 3, which must be sent the pitch
                      // again.
                      t.Source("Music").Play();
                      return t.Report();
                  },
                  {"play 1 Music/Menu loop", "pitch 1 4", "play 2 Sounds/Click", "stop 1", "play 3 Music/Menu loop",
                   "pitch 3 4", "Music playing", "Click playing", "Horn silent"}},
        AudioCase{"AHeldClipDoesNotAge",
                  [](AudioSources& t) {
                      t.Source("Click").Play();
                      // Click ages 0.3 s here, nothing during the 2 s held, then 0.1 s to 0.4 s
                      // and still plays; the last frame brings it to 0.5 s.
                      t.Frames(3);
                      AudioListener::SetPause(true);
                      t.Frames(20);
                      AudioListener::SetPause(false);
                      t.backend.ClearCalls();
                      t.Frames(1);
                      Lines out = t.Report();
                      t.Frames(1);
                      for (auto& line : t.Report())
                          out.push_back(line);
                      return out;
                  },
                  {"Music playing", "Click playing", "Horn silent", "Music playing", "Click silent",
                   "Horn silent"}},
        AudioCase{"DeactivatingStopsASourceAndActivatingPlaysItOnAwakeAgain",
                  [](AudioSources& t) {
                      t.backend.ClearCalls();
                      // Reactivation plays the clip from a new voice, 2, and does not resume voice
                      // 1.
                      t.engine->activeScene().Find("Music")->SetActive(false);
                      Lines out = t.Report();
                      t.engine->activeScene().Find("Music")->SetActive(true);
                      for (auto& line : t.Report())
                          out.push_back(line);
                      return out;
                  },
                  {"stop 1", "Music silent", "Click silent", "Horn silent", "play 2 Music/Menu loop",
                   "Music playing", "Click silent", "Horn silent"}},
        AudioCase{"VolumeIsClampedAndReachesThePlayingClip",
                  [](AudioSources& t) {
                      t.backend.ClearCalls();
                      t.Source("Music").SetVolume(1.5f);
                      Lines out = t.backend.calls();
                      // Asks voice 1, which is Music. The recorded call "volume 1 1" names the
                      // voice first and then the clamped volume.
                      out.push_back(t.backend.Volume(1) == 1 ? "volume 1" : "volume not 1");
                      return out;
                  },
                  {"volume 1 1", "volume 1"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
