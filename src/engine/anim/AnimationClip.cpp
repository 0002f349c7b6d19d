/*
 * Checks clip data and samples its curves. A key is a list of numbers, the time first and then the
 * values. SampleCurve indexes keys without checking their sizes, so a clip has to pass Problem
 * before it is sampled, as Animation does when it adds one.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/Fields.h"

#include <algorithm>

namespace th {
namespace {

// Both lo and hi count the time: scale's 3 to 4 means time, x, y and an optional z. An empty curve
// passes, meaning the track leaves that property alone.
std::string CurveProblem(const AnimationCurve& keys, const char* name, size_t lo, size_t hi) {
    float previous = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto& key = keys[i];
        std::string where = std::string(name) + " key " + std::to_string(i);
        if (key.size() < lo || key.size() > hi)
            return where + " needs " + std::to_string(lo) + (hi > lo ? " or " + std::to_string(hi) : "") +
                   " numbers (the time, then the values)";
        // Equal times pass, which allows a sudden jump between two keys.
        if (key[0] < 0 || (i > 0 && key[0] < previous))
            return where + ": times must start at 0 or later and rise";
        // SampleCurve reads the next key with the current key's count, so a shorter one would be
        // read past its end.
        if (i > 0 && key.size() != keys[0].size())
            return where + " has a different count of values than key 0";
        previous = key[0];
    }
    return {};
}

} // namespace

// A length of 0 means the time of the latest key in any track, or 0 without keys. Times never fall
// within a curve, so its last key is enough.
float AnimationClip::duration() const {
    if (length > 0) return length;
    float last = 0;
    for (auto& t : tracks)
        for (const AnimationCurve* c : {&t.anchoredPosition, &t.scale, &t.alpha, &t.blocksRaycasts})
            if (!c->empty()) last = std::max(last, c->back()[0]);
    return last;
}

std::string AnimationClip::Problem() const {
    if (length < 0) return "length must not be negative";
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& t = tracks[i];
        for (std::string p : {CurveProblem(t.anchoredPosition, "anchoredPosition", 3, 3),
                              CurveProblem(t.scale, "scale", 3, 4), CurveProblem(t.alpha, "alpha", 2, 2),
                              CurveProblem(t.blocksRaycasts, "blocksRaycasts", 2, 2)})
            if (!p.empty()) return "track " + std::to_string(i) + ", " + p;
    }
    return {};
}

// Blends the keys around t: with keys {0, 10} and {2, 30}, t = 0.5 gives f = 0.25 and the value
// 15. Empty curves leave out untouched.
void SampleCurve(const AnimationCurve& keys, float t, bool step, float* out) {
    if (keys.empty()) return;
    auto after =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const auto& k) { return v < k[0]; });
    const auto& a = after == keys.begin() ? keys.front() : *(after - 1);
    // Before the first key or after the last, both ends are the same key, so the span is 0 and its
    // value is held. When two keys share a time, the later one wins from that time on.
    const auto& b = after == keys.end() || after == keys.begin() ? a : *after;
    float span = b[0] - a[0];
    float f = step || span <= 0 ? 0 : (t - a[0]) / span;
    for (size_t i = 1; i < a.size(); ++i)
        out[i - 1] = a[i] + (b[i] - a[i]) * f;
}

void AnimationTrack::Reflect(Fields& f) {
    f("path", path);
    f("anchoredPosition", anchoredPosition);
    f("scale", scale);
    f("alpha", alpha);
    f("blocksRaycasts", blocksRaycasts);
}

void AnimationClip::Reflect(Fields& f) {
    f("name", name);
    f("length", length);
    f("loop", loop);
    f("tracks", tracks);
}

} // namespace th
