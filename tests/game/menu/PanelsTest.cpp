/*
 * Checks the music holder, the click sound and the message and rate panels in tiny scenes written
 * as JSON, apart from the shipped menu. Each test writes its scenes first, opens one, and then
 * calls the components' methods directly instead of tapping buttons. Results are read back from
 * the audio call log, the stored preferences and the panels' own state. The log keeps growing
 * during a test, so repeated checks compare counts before and after.
 */
#include "GameFixture.h"

#include "engine/core/Log.h"
#include "game/shared/BGSound.h"
#include "game/shared/Message_Panel.h"
#include "game/shared/RateUs_Panel.h"
#include "game/state/PrefKeys.h"

namespace th::test {
namespace {

// One scene object without a trailing comma, to be spliced into an "objects" list. None of the
// sources plays on awake, so loading the holder adds no play of its own to the counts.
const char* kMusicHolder = R"({"name": "Music", "components": [
    {"type": "BGSound", "splashMusic": "Music/Menu", "gamePlayMusic": "Music/Game", "btnSound": "Music/Click"}],
    "children": [
    {"name": "Menu", "components": [{"type": "AudioSource", "clip": "Music/Menu", "loop": true, "playOnAwake": false}]},
    {"name": "Game", "components": [{"type": "AudioSource", "clip": "Music/Game", "loop": true, "playOnAwake": false}]},
    {"name": "Click", "components": [{"type": "AudioSource", "clip": "Sounds/Click", "playOnAwake": false}]}]})";

class PanelsTest : public GameTest {
protected:
    // The instance is static and would carry over from an earlier test, whose holder must not pass
    // for the first one here.
    PanelsTest() { BGSound::Instance = nullptr; }
    // Counts the log entries that begin with "play " and contain the clip's name anywhere after
    // that, so a part of a name matches too.
    int Plays(const std::string& clip) {
        int n = 0;
        for (auto& call : audio().calls())
            if (call.rfind("play ", 0) == 0 && call.find(clip) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(PanelsTest, ASecondMusicHolderRemovesItselfAndTheFirstPlaysOn) {
    WriteScene("A", std::string(R"({"objects": [)") + kMusicHolder + "]}");
    WriteScene("B", std::string(R"({"objects": [)") + kMusicHolder + "]}");
    ASSERT_TRUE(engine().OpenScene("A"));
    BGSound* first = BGSound::Instance.Get();
    ASSERT_NE(first, nullptr);
    first->SplashMusicPlay();
    first->SplashMusicPlay(); // already playing: not restarted
    engine().LoadScene("B");
    Step(2);
    // The first holder lives in the persistent scene and outlasts the change to B, while B's own
    // copy is gone from both scenes. The count of one play covers the repeated call above as well
    // as the scene change.
    EXPECT_EQ(BGSound::Instance.Get(), first);
    EXPECT_EQ(engine().persistentScene().RootObjects().size(), 1u);
    EXPECT_EQ(engine().activeScene().Find("Music"), nullptr);
    EXPECT_TRUE(first->splashMusic->isPlaying());
    EXPECT_EQ(Plays("Music/Menu"), 1);
}

TEST_F(PanelsTest, ClickSoundsOnlyWhileSoundReadsZeroAndTheRateButtonNeverClicks) {
    WriteScene("S", std::string(R"({"objects": [)") + kMusicHolder + R"(,
        {"name": "Message", "components": [{"type": "Message_Panel"}]},
        {"name": "Rate", "components": [{"type": "RateUs_Panel"}]}]})");
    ASSERT_TRUE(engine().OpenScene("S"));
    Step();
    auto* message = Find<Message_Panel>("Message");
    auto* rate = Find<RateUs_Panel>("Rate");
    for (int sound : {0, 1, 2}) {
        Prefs::SetInt(keys::Sound, sound);
        int before = Plays("Sounds/Click");
        message->CloseClick();
        EXPECT_EQ(Plays("Sounds/Click") - before, sound == 0 ? 1 : 0) << sound;
    }
    // Sound is switched back on, so the silence that follows is the rate button's own and not the
    // setting's.
    Prefs::SetInt(keys::Sound, 0);
    int before = Plays("Sounds/Click");
    LogCapture quiet; // no services hub in this scene
    rate->ShowPanel();
    rate->RateUsClick();
    EXPECT_EQ(Plays("Sounds/Click"), before);
    EXPECT_EQ(Prefs::GetInt(keys::RateClick), 1) << "written even though no store page opened";
    EXPECT_FALSE(rate->isOpen);
}

TEST_F(PanelsTest, ASecondMessageReplacesTheFirstAndOneCloseCloses) {
    WriteScene("S", R"({"objects": [{"name": "Message", "components": [{"type": "Animation"}, {"type": "Message_Panel", "msgText": "Message/Text"}],
        "children": [{"name": "Text", "components": [{"type": "Text"}]}]}]})");
    ASSERT_TRUE(engine().OpenScene("S"));
    Step();
    LogCapture quiet; // the panel has no clips here
    auto* panel = Find<Message_Panel>("Message");
    panel->ShowPanel("first");
    panel->ShowPanel("You Don't have Enough Coins to purchase this bike.");
    EXPECT_EQ(Find<Text>("Message/Text")->text, "You Don't have Enough Coins to purchase this bike.");
    // Two messages were shown without a close between them. They are not queued: the single close
    // leaves the panel shut.
    panel->CloseClick();
    EXPECT_FALSE(panel->isOpen);
}

} // namespace
} // namespace th::test
