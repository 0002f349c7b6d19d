#pragma once
// Settings a panel passes on to everything below it: an opacity that multiplies into every
// graphic's colour, whether its widgets are interactable, and whether it takes clicks at all
// (blocksRaycasts false lets clicks through to whatever lies underneath, as a closed panel
// must). Groups nest: alpha multiplies, and interactable and blocksRaycasts hold only where
// every group above allows them, up to and including a group with ignoreParentGroups set.
// A disabled group has no effect. Panel clips animate alpha and blocksRaycasts.

#include "engine/core/Behaviour.h"

namespace th {

class CanvasGroup : public Behaviour {
public:
    float alpha = 1; // 0..1; values outside are clamped where they are used
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on this object and above it.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool RaycastsAllowedAt(const GameObject& object);

    void Reflect(Fields& f) override;
};

} // namespace th
