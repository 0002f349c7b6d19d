// The frame cap on a simulated clock: a frame's work, the pacer's wait, then a swap that
// either waits for the display's next refresh (vsync honoured) or returns at once.

#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace th::test {
namespace {

using platform::FramePacer;

struct Display {
    double refreshHz = 60;
    bool swapAccepted = true; // the driver took the swap interval
    bool swapWaits = true;    // and really waits for the refresh
};

struct Trace {
    std::vector<double> swaps; // when each swap returned
    bool vsyncTrusted = false;
    double FramesPerSecond(size_t skip) const {
        return double(swaps.size() - 1 - skip) / (swaps.back() - swaps[skip]);
    }
};

// `work(i)` is frame i's own time in seconds.
template <typename Work> Trace Simulate(int maxFps, Display d, int frames, Work work) {
    FramePacer pacer(maxFps, d.refreshHz, d.swapAccepted);
    Trace trace;
    double t = 1000;
    for (int i = 0; i < frames; ++i) {
        t += work(i);
        t += pacer.WaitBeforeSwap(t);
        if (d.swapAccepted && d.swapWaits && maxFps != 0) t = std::ceil(t * d.refreshHz + 1e-9) / d.refreshHz;
        pacer.Swapped(t);
        trace.swaps.push_back(t);
    }
    trace.vsyncTrusted = pacer.vsyncTrusted();
    return trace;
}

struct CapCase {
    const char* name;
    int maxFps;
    Display display;
    double workSeconds;
    double fps;
    bool vsyncTrusted;
};
void PrintTo(const CapCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameCapTest : public ::testing::TestWithParam<CapCase> {};

TEST_P(FrameCapTest, HoldsTheRate) {
    const CapCase& c = GetParam();
    Trace trace = Simulate(c.maxFps, c.display, 600, [&](int) { return c.workSeconds; });
    EXPECT_NEAR(trace.FramesPerSecond(10), c.fps, c.fps * 0.01);
    EXPECT_EQ(trace.vsyncTrusted, c.vsyncTrusted);
}

INSTANTIATE_TEST_SUITE_P(
    , FrameCapTest,
    ::testing::Values(CapCase{"VsyncHonoured", 60, {60, true, true}, 0.002, 60, true},
                      CapCase{"VsyncIgnored", 60, {60, true, false}, 0.002, 60, false},
                      CapCase{"VsyncRefused", 60, {60, false, false}, 0.002, 60, false},
                      CapCase{"BatterySaverOnVsync", 30, {60, true, true}, 0.002, 30, true},
                      // Frames at or under the refresh rate cannot show whether vsync waits, and
                      // need not: the limiter holds the rate either way.
                      CapCase{"BatterySaverWithoutVsync", 30, {60, true, false}, 0.002, 30, true},
                      CapCase{"UnknownRefreshRate", 60, {0, true, false}, 0.002, 60, false},
                      CapCase{"NoCap", 0, {60, true, true}, 0.002, 500, false},
                      CapCase{"SlowerThanTheCap", 60, {60, true, false}, 0.025, 40, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame that stalls (a scene loading) is not made up by rushing the next ones out.
TEST(FramePacerTest, ALongFrameIsNotCaughtUp) {
    Trace trace = Simulate(60, {60, true, false}, 40, [](int i) { return i == 20 ? 0.2 : 0.002; });
    for (size_t i = 22; i < trace.swaps.size(); ++i)
        EXPECT_GT(trace.swaps[i] - trace.swaps[i - 1], 0.9 / 60) << "frame " << i;
}

// Each late frame (by less than a period) is made up by the next, so the average holds.
TEST(FramePacerTest, JitterKeepsTheAverage) {
    Trace trace = Simulate(60, {60, true, false}, 600, [](int i) { return i % 3 == 0 ? 0.019 : 0.004; });
    EXPECT_NEAR(trace.FramesPerSecond(10), 60, 0.6);
}

} // namespace
} // namespace th::test
