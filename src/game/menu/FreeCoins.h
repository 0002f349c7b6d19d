#pragma once
// The menu's free-coins video (top bar and coins panel): once watched, 100 coins, shown on the
// top bar at once; without a video, the menu's message panel says so.

#include "engine/core/Behaviour.h"

namespace th {

void ShowFreeCoinsVideo(Behaviour& requester);

} // namespace th
