#pragma once
// When a window's frame may be shown: the cap on frames per second, and whether the display's
// vsync really paces the swaps. Pure timing logic (seconds on a steady clock passed in), so
// the decisions are testable; Window::Present sleeps what WaitBeforeSwap says and reports
// each swap.
//
// Vsync is trusted until swaps come back much faster than the display refreshes (a virtual
// display, or a driver that ignores the swap interval, returns at once): three swaps less
// than half a refresh apart and the pacer takes over with its own limiter, for good. While
// vsync is trusted, the limiter still runs when the cap is below the refresh rate (a battery
// saver at 30 on a 60 Hz display). A cap of 0 is no cap at all (the benchmark's setting).

namespace th::platform {

class FramePacer {
public:
    // maxFps: 0 for none. refreshHz: the display's, 0 when unknown (taken as 60).
    // vsync: the swap interval was accepted by the driver.
    FramePacer(int maxFps, double refreshHz, bool vsync);

    // Seconds to wait, from `now`, before the next swap.
    double WaitBeforeSwap(double now);
    // The swap returned at `now`. True at the one swap that shows vsync is not honoured.
    bool Swapped(double now);

    bool vsyncTrusted() const { return vsync_; }
    bool limiting() const;
    int maxFps() const { return maxFps_; }

private:
    int maxFps_;
    double refreshPeriod_;
    bool vsync_;
    int shortSwaps_ = 0;
    double lastSwap_ = -1;
    double next_ = -1; // when the next frame is due, while limiting
};

} // namespace th::platform
