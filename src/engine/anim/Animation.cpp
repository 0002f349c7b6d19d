/*
 * Turns clips into states whose tracks are already bound to objects and components, then plays
 * them by writing sampled values into those targets. Awake gathers the clips through AddState,
 * which checks and binds them once, so playing needs no lookup by path. Enabled components sit in
 * one shared list that AdvanceAll walks; Advance moves each playing state's time and Sample writes
 * the pose. Play stops the other states first, so at most one state of an animation plays at a
 * time.
 */
#include "engine/anim/Animation.h"

#include "engine/anim/ClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace th {
namespace {

// Holds raw pointers, added in OnEnable and erased in OnDisable, so an animation must be disabled
// before it is destroyed or AdvanceAll would follow a dangling pointer.
std::vector<Animation*>& Enabled() {
    static std::vector<Animation*> enabled;
    return enabled;
}

} // namespace

// Runs once; later changes to clips or sharedClips are not picked up, and AddClip is the way in
// after that. Shared clips go first because AddState lets the later clip of a name win, which is
// how an inline clip replaces a shared one.
void Animation::Gather() {
    if (gathered_) return;
    gathered_ = true;
    for (const Prefab& library : sharedClips)
        for (auto& clip : LibraryClips(library))
            AddState(clip);
    for (const AnimationClip& clip : clips)
        AddState(std::make_shared<const AnimationClip>(clip));
}

void Animation::AddClip(AnimationClip clip) {
    // Gathering first keeps the new clip last: if it were added before Awake, a gathered clip of
    // the same name would replace it.
    Gather();
    AddState(std::make_shared<const AnimationClip>(std::move(clip)));
}

// Builds the whole state before touching states_, so a clip that fails on a later track leaves no
// half-bound state, and an earlier clip of the same name stays usable.
void Animation::AddState(std::shared_ptr<const AnimationClip> clip) {
    std::string where = "Animation on \"" + gameObject().name() + "\", clip \"" + clip->name + "\": ";
    if (std::string problem = clip->Problem(); !problem.empty()) {
        Log::Error(where + problem);
        return;
    }
    State state;
    for (const AnimationTrack& track : clip->tracks) {
        Target target;
        GameObject* object = &gameObject();
        if (!track.path.empty()) {
            Transform* found = transform().Find(track.path);
            if (!found) {
                Log::Error(where + "no object \"" + track.path + "\" below the animated object");
                return;
            }
            object = &found->gameObject();
        }
        target.transform = &object->transform();
        target.rect = object->GetComponent<UiRect>();
        target.group = object->GetComponent<CanvasGroup>();
        std::string name = track.path.empty() ? gameObject().name() : track.path;
        if (!track.anchoredPosition.empty() && !target.rect) {
            Log::Error(where + "animates the anchoredPosition of \"" + name + "\", which has no UiRect");
            return;
        }
        if ((!track.alpha.empty() || !track.blocksRaycasts.empty()) && !target.group) {
            Log::Error(where + "animates a canvas group on \"" + name + "\", which has no CanvasGroup");
            return;
        }
        // One target is pushed per track, in track order; Sample relies on targets[i] belonging to
        // tracks[i].
        state.targets.push_back(target);
    }
    state.clip = std::move(clip);
    auto same = std::find_if(states_.begin(), states_.end(),
                             [&](const State& s) { return s.clip->name == state.clip->name; });
    // The fresh state is not playing and stands at time 0, so replacing a clip in mid-play ends it
    // without changing the pose.
    if (same != states_.end())
        *same = std::move(state);
    else
        states_.push_back(std::move(state));
}

// Names are unique in states_ because AddState replaces duplicates. The pointer is good only until
// a new state is added, which may move the vector's elements.
Animation::State* Animation::Find(const std::string& name) {
    auto it =
        std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.clip->name == name; });
    return it == states_.end() ? nullptr : &*it;
}

const Animation::State* Animation::Find(const std::string& name) const {
    auto it =
        std::find_if(states_.begin(), states_.end(), [&](const State& s) { return s.clip->name == name; });
    return it == states_.end() ? nullptr : &*it;
}

// The state shares ownership of the clip, so the returned pointer may dangle once AddClip replaces
// that name.
const AnimationClip* Animation::GetClip(const std::string& name) {
    Gather();
    State* s = Find(name);
    return s ? s->clip.get() : nullptr;
}

void Animation::Play(const std::string& name) {
    if (!enabled() || !gameObject().activeInHierarchy()) {
        Log::Warning("Animation.Play(\"" + name + "\") on inactive \"" + gameObject().name() +
                     "\": nothing plays");
        return;
    }
    Gather();
    State* state = Find(name);
    if (!state) {
        Log::Warning("Animation on \"" + gameObject().name() + "\" has no clip \"" + name + "\"");
        return;
    }
    if (state->playing) return;
    // The loop includes the chosen state: a clip that ran to its end still has its time at the
    // full length and must go back to 0 to play again.
    for (State& other : states_) {
        other.playing = false;
        other.time = 0;
    }
    state->playing = true;
    state->startFrame = Engine::Current().frameCount();
    Sample(*state, 0);
}

void Animation::Stop() {
    for (State& s : states_) {
        s.playing = false;
        s.time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (State* s = Find(name)) {
        s->playing = false;
        s->time = 0;
    }
}

bool Animation::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

bool Animation::IsPlaying(const std::string& name) const {
    const State* s = Find(name);
    return s && s->playing;
}

void Animation::OnEnable() {
    // Joining the list comes before Play, so the default clip is already among those AdvanceAll
    // moves.
    Enabled().push_back(this);
    if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void Animation::OnDisable() {
    std::erase(Enabled(), this);
    Stop();
}

void Animation::AdvanceAll(float deltaTime) {
    uint64_t frame = Engine::Current().frameCount();
    // Sampling only writes values; no callback can add or remove animations meanwhile.
    for (Animation* a : Enabled())
        a->Advance(deltaTime, frame);
}

void Animation::Advance(float deltaTime, uint64_t frame) {
    for (State& s : states_) {
        if (!s.playing) continue;
        // The frame in which Play was called adds no time, otherwise the pose at time 0 would be
        // skipped before it was shown.
        if (s.startFrame != frame) s.time += deltaTime;
        double length = s.clip->duration();
        double t = s.time;
        if (s.clip->loop) {
            // Time keeps growing and only the sampling point wraps: with length 2, time 5 samples
            // at 1. A zero length samples at 0, since fmod by zero gives NaN.
            t = length > 0 ? std::fmod(s.time, length) : 0;
        } else if (s.time >= length) {
            // An overshoot is pulled back so the last pose is exact: with length 0.5, time 0.53
            // samples at 0.5. The state stops here but is still sampled below.
            t = s.time = length;
            s.playing = false;
        }
        Sample(s, float(t));
    }
}

void Animation::Sample(const State& state, float t) const {
    const auto& tracks = state.clip->tracks;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& track = tracks[i];
        const Target& target = state.targets[i];
        float v[3];
        if (!track.anchoredPosition.empty() && target.rect) {
            SampleCurve(track.anchoredPosition, t, false, v);
            target.rect->anchoredPosition = {v[0], v[1]};
        }
        if (!track.scale.empty() && target.transform) {
            Vector3 s = target.transform->localScale();
            // SampleCurve writes only as many values as a key has, so a scale key of time, x and y
            // leaves this z in place; without it v[2] would be uninitialised.
            v[2] = s.z;
            SampleCurve(track.scale, t, false, v);
            target.transform->SetLocalScale({v[0], v[1], v[2]});
        }
        if (!track.alpha.empty() && target.group) {
            SampleCurve(track.alpha, t, false, v);
            target.group->alpha = v[0];
        }
        if (!track.blocksRaycasts.empty() && target.group) {
            // Stepping holds the last key's value until the next key's time, so clicks switch at
            // the key instead of halfway through a blend.
            SampleCurve(track.blocksRaycasts, t, true, v);
            target.group->blocksRaycasts = v[0] >= 0.5f;
        }
    }
}

void Animation::Reflect(Fields& f) {
    Behaviour::Reflect(f);
    f("clips", clips);
    f("sharedClips", sharedClips);
    f("defaultClip", defaultClip);
    f("playAutomatically", playAutomatically);
    f.Handler("Play", &Animation::Play);
    f.Handler("PlayDefault", &Animation::PlayDefault);
    // Stop is overloaded, and the cast picks the version without a name.
    f.Handler("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
}

} // namespace th
