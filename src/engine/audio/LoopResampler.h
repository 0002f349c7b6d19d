#pragma once
// Plays a looping clip of interleaved 16-bit frames at a rate that may change from one call
// to the next (1 its own speed, 2 an octave up): how a voice's pitch follows a value such as
// an engine's revs. Linear interpolation between frames, and across the loop point, so a
// loop made seamless stays seamless at any rate. Holds a view of the samples, not a copy.

#include <cstddef>
#include <cstdint>

namespace th {

class LoopResampler {
public:
    LoopResampler() = default;
    LoopResampler(const int16_t* samples, size_t frames, int channels)
        : samples_(samples), frames_(frames), channels_(channels) {}

    // Writes `frames` frames to `out`, going on from where the previous call stopped. An
    // empty clip writes silence.
    void Fill(int16_t* out, size_t frames, double rate);

private:
    const int16_t* samples_ = nullptr;
    size_t frames_ = 0;
    int channels_ = 1;
    double position_ = 0; // frames into the clip
};

} // namespace th
