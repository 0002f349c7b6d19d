/*
 * Steps a fractional read position through the clip and blends the two frames around it, keeping
 * the position between calls.
 */
#include "engine/audio/LoopResampler.h"

#include <algorithm>
#include <cmath>

namespace th {

void LoopResampler::Fill(int16_t* out, size_t frames, double rate) {
    auto channels = size_t(channels_);
    if (!samples_ || frames_ == 0) {
        std::fill_n(out, frames * channels, int16_t(0));
        return;
    }
    rate = std::max(rate, 0.0);
    for (size_t f = 0; f < frames; ++f) {
        auto first = size_t(position_);
        size_t second = first + 1 == frames_ ? 0 : first + 1;
        double t = position_ - double(first);
        for (size_t c = 0; c < channels; ++c) {
            double a = samples_[first * channels + c], b = samples_[second * channels + c];
            out[f * channels + c] = int16_t(std::lround(a + (b - a) * t));
        }
        // The fraction survives the wrap: in a clip of 100 frames, 99.5 at rate 2 goes on at 1.5.
        position_ = std::fmod(position_ + rate, double(frames_));
    }
}

} // namespace th
