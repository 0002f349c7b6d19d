#pragma once
// Adds every component type of the packages to the registry that scene files draw from.

namespace th {

class ComponentRegistry;
void RegisterPackageComponents(ComponentRegistry& registry);

} // namespace th
