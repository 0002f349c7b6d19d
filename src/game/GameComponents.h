#pragma once
// Adds every component type of the game to the registry that scene files draw from, and
// connects the game's side of the traffic package.

namespace th {

class ComponentRegistry;
void RegisterGameComponents(ComponentRegistry& registry);

} // namespace th
