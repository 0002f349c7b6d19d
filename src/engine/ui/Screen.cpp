/*
 * Keeps the surface size and sleep setting in process-wide variables. The setters only store, so
 * whoever applies a value must read it back.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace th {
namespace {

int screenWidth = Screen::kDefaultWidth;
int screenHeight = Screen::kDefaultHeight;
int sleepSeconds = Screen::kSystemSetting;

} // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}

void Screen::SetSize(int width, int height) {
    // A size of 0 by 600 is stored as 1 by 600.
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

int Screen::sleepTimeout() {
    return sleepSeconds;
}

void Screen::SetSleepTimeout(int seconds) {
    sleepSeconds = seconds;
}

} // namespace th
