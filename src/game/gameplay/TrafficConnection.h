#pragma once
// Hands the traffic package the game's side of traffic: the scene's AIContoller (limits,
// templates, counts, player) and each traffic vehicle's AITrigger brake request. Called once at
// start-up, with the component registration.

namespace th {

void ConnectTraffic();

} // namespace th
