// Clips on panels: what Play, Stop and time do to the pose, per the animation habits.

#include "../ui/UiFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

#include <cmath>
#include <cstdio>

namespace th::test {
namespace {

using Lines = std::vector<std::string>;

// Open slides a panel up from y -500, grows it from half size and fades it in over 0.5 s, and
// lets it take clicks from 0.25 s; Close does the reverse. Pulse beats an icon once a second.
const char* kPanelClips = R"([
    {"name": "Open", "tracks": [{"path": "", "anchoredPosition": [[0, 0, -500], [0.5, 0, 0]],
        "scale": [[0, 0.5, 0.5], [0.5, 1, 1]], "alpha": [[0, 0], [0.5, 1]],
        "blocksRaycasts": [[0, 0], [0.25, 1]]}]},
    {"name": "Close", "length": 0.5, "tracks": [{"anchoredPosition": [[0, 0, 0], [0.5, 0, -500]],
        "alpha": [[0, 1], [0.5, 0]], "blocksRaycasts": [[0, 0]]}]}])";

// Runs animation clips on real UI objects and compares the resulting poses as text. The
// constructor registers the animation system and opens a canvas with a Panel, which waits for
// Play, and a Popup, which starts its default clip by itself. Each ClipCase drives the fixture
// through Play, Stop and frames of 0.1 s, collects Pose lines and returns them for comparison with
// the expected ones. Malformed clips are tested apart, on a panel of their own, through the log
// they leave.
class AnimationClips : public UiTest {
public:
    AnimationClips() {
        engine->AddSystem(&animation);
        // The shared clips are written as a resource before the canvas opens, since both objects
        // there name it in sharedClips and Popup wants Open as soon as it is active.
        WriteResource("Animations/Panel",
                      std::string(R"({"name": "Panel", "components": [{"type": "Animation", "clips": )") +
                          kPanelClips + "}]}");
        // Panel has playAutomatically off so that its cases start from the resting pose. It mixes
        // a clip of its own, Pulse, with the shared ones. Popup has no Icon child.
        Open(CanvasObject("C", R"(
            {"name": "Panel", "components": [{"type": "UiRect"}, {"type": "CanvasGroup"},
                {"type": "Animation", "playAutomatically": false, "sharedClips": ["Animations/Panel"],
                 "clips": [{"name": "Pulse", "length": 1, "loop": true, "tracks": [{"path": "Icon",
                     "scale": [[0, 1, 1], [0.5, 2, 2], [1, 1, 1]]}]}]}],
             "children": [{"name": "Icon", "components": [{"type": "UiRect"}]}]},
            {"name": "Popup", "components": [{"type": "UiRect"}, {"type": "CanvasGroup"},
                {"type": "Animation", "defaultClip": "Open", "sharedClips": ["Animations/Panel"]}]})"));
    }

    Animation& Anim(const std::string& name) { return *Get<Animation>("C/" + name); }
    // The panel's pose and which of its clips play, e.g. "y -300 alpha 0.4 clicks off scale 0.7 | Open".
    std::string Pose(const std::string& name = "Panel") {
        GameObject* o = Object("C/" + name);
        auto* group = o->GetComponent<CanvasGroup>();
        char text[160];
        // Values are rounded to two decimals so that float error from adding up frame times does
        // not break the exact text comparison; %g then drops trailing zeros, giving "0.4" and not
        // "0.40". The icon is looked up only for Panel and reads 0 for Popup.
        std::snprintf(
            text, sizeof text, "y %g alpha %g clicks %s scale %g icon %g |",
            std::round(o->GetComponent<UiRect>()->anchoredPosition.y * 100) / 100,
            std::round(group->alpha * 100) / 100, group->blocksRaycasts ? "on" : "off",
            std::round(o->transform().localScale().x * 100) / 100,
            name == "Panel" ? std::round(Object("C/Panel/Icon")->transform().localScale().x * 100) / 100 : 0);
        std::string out = text;
        // The clips are asked in a fixed order, so the text does not depend on which was started
        // first. Nothing after the bar means that none of the three plays.
        for (const char* clip : {"Open", "Close", "Pulse"})
            if (Anim(name).IsPlaying(clip)) out += std::string(" ") + clip;
        return out;
    }
    // Frames of 0.1 s.
    void Frames(int n) { Step(n, 0.1); }

    AnimationSystem animation;
};

// One habit: run acts on a fresh fixture and returns what it saw, and expected must match it line
// for line, in order.
struct ClipCase {
    const char* name;
    std::function<Lines(AnimationClips&)> run;
    Lines expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ClipCase. Failures then show the case's name.
void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

class AnimationHabits : public AnimationClips, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(AnimationHabits, Hold) {
    EXPECT_EQ(GetParam().run(*this), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    , AnimationHabits,
    ::testing::Values(ClipCase{"PlayShowsTheFirstFrameAtOnceAndKeysBlendLinearly",
                               [](AnimationClips& t) {
                                   Lines out{t.Pose()};
                                   // No frame runs between Play and the next Pose, so the first
                                   // keys (y -500, alpha 0, scale 0.5) must have been applied by
                                   // Play itself.
                                   t.Anim("Panel").Play("Open");
                                   out.push_back(t.Pose());
                                   // 0.2 s of 0.5 s is 40 %: y = -500 + 0.4 * 500 = -300 and scale
                                   // = 0.5 + 0.4 * 0.5 = 0.7. Clicks are still off, though a
                                   // linear blend towards the key at 0.25 s would already stand at
                                   // 0.8.
                                   t.Frames(2);
                                   out.push_back(t.Pose());
                                   // At 0.3 s the key at 0.25 s has passed, so clicks are on.
                                   t.Frames(1);
                                   out.push_back(t.Pose());
                                   return out;
                               },
                               {"y 0 alpha 1 clicks on scale 1 icon 1 |",
                                "y -500 alpha 0 clicks off scale 0.5 icon 1 | Open",
                                "y -300 alpha 0.4 clicks off scale 0.7 icon 1 | Open",
                                "y -200 alpha 0.6 clicks on scale 0.8 icon 1 | Open"}},
                      ClipCase{"AClipThatDoesNotLoopStopsAtItsEndAndHoldsItsLastFrame",
                               [](AnimationClips& t) {
                                   t.Anim("Panel").Play("Open");
                                   t.Frames(4);
                                   Lines out{t.Pose()};
                                   // The fifth frame reaches 0.5 s. Open states no length, so its
                                   // end is that of its last keys.
                                   t.Frames(1);
                                   out.push_back(t.Pose());
                                   // Frames past the end must change nothing: the pose stays on
                                   // the last keys instead of going back to the start.
                                   t.Frames(3);
                                   out.push_back(t.Pose());
                                   return out;
                               },
                               {"y -100 alpha 0.8 clicks on scale 0.9 icon 1 | Open",
                                "y 0 alpha 1 clicks on scale 1 icon 1 |",
                                "y 0 alpha 1 clicks on scale 1 icon 1 |"}},
                      ClipCase{"PlayingAnotherClipStopsTheFirstWhereItIs",
                               [](AnimationClips& t) {
                                   t.Anim("Panel").Play("Open");
                                   t.Frames(2);
                                   // Close applies its first frame at once, so y jumps from -300
                                   // to 0 and alpha from 0.4 to 1. It has no scale track, so the
                                   // 0.7 that Open had reached stays.
                                   t.Anim("Panel").Play("Close");
                                   Lines out{t.Pose()};
                                   // 0.1 s of 0.5 s is 20 % of the way: y = 0.2 * -500 = -100 and
                                   // alpha = 1 - 0.2 = 0.8.
                                   t.Frames(1);
                                   out.push_back(t.Pose());
                                   return out;
                               },
                               {"y 0 alpha 1 clicks off scale 0.7 icon 1 | Close",
                                "y -100 alpha 0.8 clicks off scale 0.7 icon 1 | Close"}},
                      ClipCase{"PlayingAClipThatIsPlayingDoesNotRewindIt",
                               [](AnimationClips& t) {
                                   t.Anim("Panel").Play("Open");
                                   t.Frames(2);
                                   // A rewind would show y -500 here; the pose stays at -300 and
                                   // the next frame carries on to -200.
                                   t.Anim("Panel").Play("Open");
                                   Lines out{t.Pose()};
                                   t.Frames(1);
                                   out.push_back(t.Pose());
                                   return out;
                               },
                               {"y -300 alpha 0.4 clicks off scale 0.7 icon 1 | Open",
                                "y -200 alpha 0.6 clicks on scale 0.8 icon 1 | Open"}},
                      ClipCase{"PlayingAFinishedClipStartsItAgain",
                               [](AnimationClips& t) {
                                   t.Anim("Panel").Play("Open");
                                   // 0.6 s is past the 0.5 s end, so the clip no longer plays and
                                   // the next Play starts it from its first key. This is the
                                   // counterpart of the case above, where Play changes nothing.
                                   t.Frames(6);
                                   t.Anim("Panel").Play("Open");
                                   return Lines{t.Pose()};
                               },
                               {"y -500 alpha 0 clicks off scale 0.5 icon 1 | Open"}},
                      ClipCase{"ClipsStandStillAtTimeScaleZero",
                               [](AnimationClips& t) {
                                   t.Anim("Panel").Play("Open");
                                   t.Frames(2);
                                   t.engine->SetTimeScale(0);
                                   // A whole second of frames adds no clip time at scale 0, so the
                                   // pose is still the one at 0.2 s.
                                   t.Frames(10);
                                   Lines out{t.Pose()};
                                   t.engine->SetTimeScale(0.5f);
                                   // Two frames at half speed add 0.1 s, which gives the pose at
                                   // 0.3 s.
                                   t.Frames(2);
                                   out.push_back(t.Pose());
                                   return out;
                               },
                               {"y -300 alpha 0.4 clicks off scale 0.7 icon 1 | Open",
                                "y -200 alpha 0.6 clicks on scale 0.8 icon 1 | Open"}},
                      ClipCase{"ALoopingClipWrapsAround",
                               [](AnimationClips& t) {
                                   t.Anim("Panel").Play("Pulse");
                                   // 1.3 s wraps to 0.3 s in the 1 s loop, 60 % of the way from
                                   // scale 1 to 2, hence 1.6. Without the wrap the icon would rest
                                   // at 1, its last key.
                                   t.Frames(13);
                                   return Lines{t.Pose()};
                               },
                               {"y 0 alpha 1 clicks on scale 1 icon 1.6 | Pulse"}},
                      ClipCase{"StopKeepsThePose",
                               [](AnimationClips& t) {
                                   t.Anim("Panel").Play("Open");
                                   t.Frames(2);
                                   t.Anim("Panel").Stop();
                                   // These frames would bring a running clip to y -100; the pose
                                   // must stay at -300, neither advanced nor put back to rest.
                                   t.Frames(2);
                                   return Lines{t.Pose()};
                               },
                               {"y -300 alpha 0.4 clicks off scale 0.7 icon 1 |"}},
                      ClipCase{"TheDefaultClipPlaysOnEveryActivationAndDeactivationStopsIt",
                               [](AnimationClips& t) {
                                   // Nothing calls Play here: the clip began when the canvas
                                   // opened, and two frames bring it to 0.2 s.
                                   t.Frames(2);
                                   Lines out{t.Pose("Popup")};
                                   t.Object("C/Popup")->SetActive(false);
                                   // Asked without a frame in between, so deactivation itself must
                                   // stop the clip.
                                   out.push_back(t.Anim("Popup").isPlaying() ? "playing" : "stopped");
                                   t.Object("C/Popup")->SetActive(true);
                                   // Activation starts the clip from its beginning, not from the
                                   // 0.2 s where it was stopped, and shows the first frame before
                                   // any step.
                                   out.push_back(t.Pose("Popup"));
                                   return out;
                               },
                               {"y -300 alpha 0.4 clicks off scale 0.7 icon 0 | Open", "stopped",
                                "y -500 alpha 0 clicks off scale 0.5 icon 0 | Open"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnimationClips, AClipPlayedDuringAFrameShowsItsFirstFrameInThatFrame) {
    auto* panel = Get<UiRect>("C/Panel");
    Spawn("Opener");
    // Starts the clip from inside a frame's Update, unlike the cases above, which call Play
    // between frames.
    Hooks()["Opener"]["Update"] = [&](Probe&) { Anim("Panel").Play("Open"); };
    Frames(1);
    // The frame that starts the clip must not also advance it: -400 here would mean that its 0.1 s
    // had been counted and the first key never shown.
    EXPECT_EQ(panel->anchoredPosition.y, -500) << "after that frame's animate phase";
    // With the hook gone, the second frame only advances the clip: 0.1 s of 0.5 s moves y by 100.
    Hooks().clear();
    Frames(1);
    EXPECT_NEAR(panel->anchoredPosition.y, -400, 1e-3f);
}

// One malformed clip as JSON, and the part of the error message that follows the object and clip
// names. The test looks for the name "Bad", so each clip has to carry it.
struct BadClip {
    const char* name;
    const char* clip;
    const char* error;
};
void PrintTo(const BadClip& c, std::ostream* os) {
    *os << c.name;
}

class AnimationBadClips : public UiTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(AnimationBadClips, AreReportedAndLeftOut) {
    // The capture has to exist before Open, because the errors are logged while the canvas is
    // being opened.
    LogCapture log;
    // The panel deliberately has no CanvasGroup, which is what the AMissingGroup case relies on.
    Open(CanvasObject("C", std::string(R"({"name": "Panel", "components": [{"type": "UiRect"},
        {"type": "Animation", "clips": [)") +
                               GetParam().clip + "]}]}"));
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             std::string("Animation on \"Panel\", clip \"Bad\": ") + GetParam().error))
        << (log.Lines().empty() ? "no log" : log.Lines().front().text);
    // A rejected clip is dropped rather than kept half built, so playing it by name only gives the
    // warning for an unknown clip.
    Get<Animation>("C/Panel")->Play("Bad");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animation on \"Panel\" has no clip \"Bad\""));
}

// Tracks and keys count from 0 in the messages. In the first case [0, 1] is key 0 and has a time
// and one value where anchoredPosition needs x and y; in the second, key 1 is at 0.2 s, before the
// 0.5 s of key 0.
INSTANTIATE_TEST_SUITE_P(
    , AnimationBadClips,
    ::testing::Values(BadClip{"AKeyWithTooFewValues",
                              R"({"name": "Bad", "tracks": [{"anchoredPosition": [[0, 1], [1, 2, 3]]}]})",
                              "track 0, anchoredPosition key 0 needs 3 numbers (the time, then the values)"},
                      BadClip{"TimesOutOfOrder",
                              R"({"name": "Bad", "tracks": [{"alpha": [[0.5, 1], [0.2, 0]]}]})",
                              "track 0, alpha key 1: times must start at 0 or later and rise"},
                      BadClip{"AMissingObject",
                              R"({"name": "Bad", "tracks": [{"path": "Nope", "scale": [[0, 1, 1]]}]})",
                              "no object \"Nope\" below the animated object"},
                      BadClip{"AMissingGroup", R"({"name": "Bad", "tracks": [{"alpha": [[0, 1]]}]})",
                              "animates a canvas group on \"Panel\", which has no CanvasGroup"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::test
