#pragma once
// Plays named clips (AnimationClip.h) on the object and the objects below it: panels open and
// close with "Open" and "Close" that move, scale and fade them and switch whether they take
// clicks.
//
// Scene JSON:
//   {"type": "Animation", "defaultClip": "Open", "playAutomatically": true,
//    "sharedClips": ["Animations/Panel"], "clips": [<clip>, ...]}
// sharedClips are clip libraries: resources (content/resources/<path>.json) holding one
// object with an Animation whose "clips" any number of objects share, e.g.
//   {"name": "Panel", "components": [{"type": "Animation", "clips": [<Open>, <Close>]}]}
// A library's paths are read from the object that plays the clip. An inline clip replaces a
// shared one of the same name. A clip whose keys are unusable, or a track whose object or
// component is missing, is reported once (an error naming the object and clip) and left out.
//
// Habits: playing a clip stops the other clips of this animation (they keep the pose they
// reached); playing a clip that is already playing changes nothing, it does not rewind; a
// clip that is not looping stops at its end and holds its last frame. Play applies the clip's
// first frame at once; clips then advance on game time in the animate phase (AnimationSystem),
// from the frame after the one they were played in, and stand still at time scale 0. When the
// object is deactivated (or the component disabled) its clips stop where they are; on
// activation, with playAutomatically, defaultClip plays from its start.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace th {

class CanvasGroup;
class UiRect;

class Animation : public Behaviour {
public:
    std::vector<AnimationClip> clips;
    std::vector<Prefab> sharedClips;
    std::string defaultClip;
    bool playAutomatically = true;

    // A warning, and nothing else, for an unknown clip or an inactive object.
    void Play(const std::string& name);
    void PlayDefault() { Play(defaultClip); }
    // Stops every clip (or one) where it is; the pose stays.
    void Stop();
    void Stop(const std::string& name);
    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // Null when this animation has no usable clip of that name.
    const AnimationClip* GetClip(const std::string& name);
    // Adds a clip made in code, replacing one of the same name (and stopping it).
    void AddClip(AnimationClip clip);

    void Awake() override { Gather(); }
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

    // Advances every enabled animation by deltaTime seconds of game time (AnimationSystem).
    static void AdvanceAll(float deltaTime);

private:
    struct Target {
        Ref<UiRect> rect;
        Ref<Transform> transform;
        Ref<CanvasGroup> group;
    };
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        std::vector<Target> targets; // one per track
        double time = 0;
        bool playing = false;
        uint64_t startFrame = 0;
    };

    void Gather();
    void AddState(std::shared_ptr<const AnimationClip> clip);
    State* Find(const std::string& name);
    const State* Find(const std::string& name) const;
    void Advance(float deltaTime, uint64_t frame);
    void Sample(const State& state, float t) const;

    std::vector<State> states_;
    bool gathered_ = false;
};

} // namespace th
