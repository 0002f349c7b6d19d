#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace th::platform {
namespace {
constexpr int kShortSwapsToDistrust = 3;
} // namespace

FramePacer::FramePacer(int maxFps, double refreshHz, bool vsync)
    : maxFps_(std::max(maxFps, 0)), refreshPeriod_(1.0 / (refreshHz > 0 ? refreshHz : 60.0)),
      vsync_(vsync && maxFps > 0) {}

bool FramePacer::limiting() const {
    if (maxFps_ == 0) return false;
    // Vsync alone caps at the refresh rate; a cap a little under it is the same cap.
    return !vsync_ || 1.0 / maxFps_ > refreshPeriod_ * 1.05;
}

double FramePacer::WaitBeforeSwap(double now) {
    if (!limiting()) {
        next_ = -1;
        return 0;
    }
    double period = 1.0 / maxFps_;
    // Due times step by the period, so a slightly late frame is made up by the next one and
    // the average holds; a frame late by more than a period starts the count afresh instead
    // of rushing the following frames out to catch up.
    if (next_ < 0 || now - next_ > period) next_ = now;
    double wait = std::max(0.0, next_ - now);
    next_ += period;
    return wait;
}

bool FramePacer::Swapped(double now) {
    double interval = lastSwap_ < 0 ? refreshPeriod_ : now - lastSwap_;
    lastSwap_ = now;
    if (!vsync_ || interval >= refreshPeriod_ * 0.5) return false;
    if (++shortSwaps_ < kShortSwapsToDistrust) return false;
    vsync_ = false;
    return true;
}

} // namespace th::platform
