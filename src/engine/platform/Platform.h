#pragma once
// What kind of device the game runs on. A desktop build has a window the player closes and a
// keyboard, so a game there offers a Quit button; on a phone the system closes apps and a game
// shows none. The settings key "platform.phone" set true makes a desktop build answer as a
// phone, to see the phone's screens.

namespace th {

bool IsDesktop();

} // namespace th
