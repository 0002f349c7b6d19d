#include "engine/ui/Screen.h"

#include <algorithm>

namespace th {
namespace {

int screenWidth = Screen::kDefaultWidth;
int screenHeight = Screen::kDefaultHeight;

} // namespace

int Screen::width() {
    return screenWidth;
}
int Screen::height() {
    return screenHeight;
}

void Screen::SetSize(int width, int height) {
    screenWidth = std::max(1, width);
    screenHeight = std::max(1, height);
}

} // namespace th
