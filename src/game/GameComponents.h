#pragma once
// Adds every component type of the game to the registry that scene files draw from.

namespace th {

class ComponentRegistry;
void RegisterGameComponents(ComponentRegistry& registry);

} // namespace th
