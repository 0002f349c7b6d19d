#pragma once
// The size in pixels of the surface the UI is laid out on and the pointer moves over. The
// platform layer sets it when the window opens or changes size; headless runs keep the
// default. Process-wide, like the one screen a device has: a test that changes it puts it
// back (ResetSize).

#include "engine/core/Math.h"

namespace th {

class Screen {
public:
    static constexpr int kDefaultWidth = 1920;
    static constexpr int kDefaultHeight = 1080;

    static int width();
    static int height();
    static Vector2 size() { return {float(width()), float(height())}; }
    // Sizes below one pixel are raised to one.
    static void SetSize(int width, int height);
    static void ResetSize() { SetSize(kDefaultWidth, kDefaultHeight); }

    // Seconds without input before the device dims and locks the screen; kNeverSleep keeps it
    // on, kSystemSetting (the default) leaves it to the device. The platform layer applies it.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    static int sleepTimeout();
    static void SetSleepTimeout(int seconds);
};

} // namespace th
