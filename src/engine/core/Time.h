#pragma once
// Game time of the running engine. Game time advances by real frame time (clamped to
// kMaxFrameDelta) times the time scale; at scale 0 it stands still.

#include <cstdint>

namespace th {

class Time {
public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxFrameDelta = 0.3333f;
    // Slack in comparisons of game times: float sums of frame times must not make a 0.5 s wait
    // miss the frame at which 0.5 s passed.
    static constexpr double kEpsilon = 1e-5;

    // Seconds of game time this frame; inside FixedUpdate, the fixed step.
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime() { return kFixedDeltaTime; }
    // Game seconds since the engine started, at the start of this frame.
    static double GameTime();
    static double RealTime();
    static uint64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

} // namespace th
