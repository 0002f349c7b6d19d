/*
 * Resolves a target object to what a reflected Ref holds: the object itself, its Transform or a
 * component.
 */
#include "engine/core/Fields.h"

#include "engine/core/GameObject.h"

namespace th {

bool AssignReference(GameObject* target, Ref<GameObject>& ref) {
    ref = target;
    return true;
}

// Needs a non-null target; ReferenceField clears the Ref itself when there is none.
bool AssignReference(GameObject* target, Ref<Transform>& ref) {
    ref = &target->transform();
    return true;
}

Component* FindComponentOfType(GameObject* target, const std::function<Component*(Component*)>& cast) {
    for (auto& c : target->components())
        if (Component* hit = cast(c.get())) return hit;
    return nullptr;
}

} // namespace th
