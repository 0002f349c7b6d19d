// A looping clip read at a varying rate: its own speed gives the clip back, faster rates skip
// through it, and the loop point joins the end to the start.

#include "engine/audio/LoopResampler.h"

#include <gtest/gtest.h>

#include <vector>

namespace th::test {
namespace {

using Samples = std::vector<int16_t>;

Samples Read(LoopResampler& r, size_t frames, double rate, int channels = 1) {
    Samples out(frames * size_t(channels));
    r.Fill(out.data(), frames, rate);
    return out;
}

TEST(LoopResampler, RateOneGivesTheClipBackAndLoops) {
    Samples clip{0, 100, 200, 300};
    LoopResampler r(clip.data(), clip.size(), 1);
    EXPECT_EQ(Read(r, 6, 1), (Samples{0, 100, 200, 300, 0, 100}));
    EXPECT_EQ(Read(r, 2, 1), (Samples{200, 300})) << "the next call goes on where the last stopped";
}

TEST(LoopResampler, OtherRatesInterpolateBetweenFramesAndAcrossTheLoopPoint) {
    Samples clip{0, 100, 200, 300};
    LoopResampler twice(clip.data(), clip.size(), 1);
    EXPECT_EQ(Read(twice, 4, 2), (Samples{0, 200, 0, 200}));
    LoopResampler half(clip.data(), clip.size(), 1);
    EXPECT_EQ(Read(half, 9, 0.5), (Samples{0, 50, 100, 150, 200, 250, 300, 150, 0}))
        << "between the last frame and the first";
}

TEST(LoopResampler, FramesKeepTheirChannelsTogether) {
    Samples stereo{10, -10, 20, -20, 30, -30};
    LoopResampler r(stereo.data(), 3, 2);
    EXPECT_EQ(Read(r, 3, 0.5, 2), (Samples{10, -10, 15, -15, 20, -20}));
}

TEST(LoopResampler, AnEmptyClipIsSilence) {
    LoopResampler r;
    EXPECT_EQ(Read(r, 3, 1), (Samples{0, 0, 0}));
}

} // namespace
} // namespace th::test
