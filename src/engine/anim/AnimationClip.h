#pragma once
// A named clip: curves over time for objects at or below the object of the Animation that
// plays it. JSON, inline in an Animation's "clips" or in a clip library (Animation.h):
//   {"name": "Open", "length": 0.3, "loop": false, "tracks": [
//       {"path": "", "anchoredPosition": [[0, 0, -600], [0.3, 0, 0]],
//        "scale": [[0, 0.8, 0.8], [0.3, 1, 1]], "alpha": [[0, 0], [0.3, 1]],
//        "blocksRaycasts": [[0, 0], [0.3, 1]]},
//       {"path": "Box/Title", "scale": [[0, 1, 1], [0.15, 1.2, 1.2], [0.3, 1, 1]]}]}
// A track names its object by a path of names below the animated object ("" for the object
// itself) and holds up to four curves. Each curve is a list of keys [time, values...], times
// in seconds from the clip's start, ascending:
//   anchoredPosition [t, x, y]                  the object's UiRect
//   scale            [t, x, y] or [t, x, y, z]  the Transform's local scale (z kept if not given)
//   alpha            [t, a]                      the object's CanvasGroup
//   blocksRaycasts   [t, 0 or 1]                 the object's CanvasGroup; a step: each key's
//                                               value holds until the next key
// Between keys values change linearly; before the first key the first key's values hold,
// after the last the last's. length 0 means the time of the last key.

#include <string>
#include <vector>

namespace th {

class Fields;

using AnimationCurve = std::vector<std::vector<float>>;

struct AnimationTrack {
    std::string path;
    AnimationCurve anchoredPosition;
    AnimationCurve scale;
    AnimationCurve alpha;
    AnimationCurve blocksRaycasts;

    void Reflect(Fields& f);
};

struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;

    // Seconds the clip lasts: length, or the last key's time when length is 0.
    float duration() const;
    // What is wrong with the keys (wrong count of values, times out of order), or "".
    std::string Problem() const;

    void Reflect(Fields& f);
};

// The values of a curve at time t into out (as many as a key holds after its time). A step
// curve jumps at each key instead of blending. Nothing is written for an empty curve.
void SampleCurve(const AnimationCurve& keys, float t, bool step, float* out);

} // namespace th
