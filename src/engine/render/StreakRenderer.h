#pragma once
// Thin straight lines in the world, drawn in one batch per renderer: rain streaks, say. Each
// streak runs from `from` to `to` (world metres); all of one renderer share `color`, blended
// over the world (alpha) and hidden by anything nearer, writing no depth. Whoever owns it
// rewrites `streaks` as often as it likes; the GL renderer draws what is there in each frame's
// render phase, headless runs draw nothing, and the list is the same plain data either way.
//
// JSON: {"type": "StreakRenderer", "color": [0.75, 0.8, 0.9, 0.45]}

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

#include <vector>

namespace th {

struct Streak {
    Vector3 from;
    Vector3 to;
};

class StreakRenderer : public Behaviour {
public:
    std::vector<Streak> streaks;
    Color color{0.75f, 0.8f, 0.9f, 0.45f};

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

    // Enabled ones on active objects, in the order they were enabled.
    static const std::vector<StreakRenderer*>& All();
    // Whether anything draws streaks: the GL renderer says so for its life. Headless runs have
    // none, so whoever fills `streaks` only to be drawn may skip the work.
    static bool drawn();
    static void SetDrawn(bool drawn);
};

} // namespace th
