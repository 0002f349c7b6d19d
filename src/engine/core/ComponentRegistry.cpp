/*
 * Looks up both ways between registered names and component types.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"

namespace th {

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = factories_.find(name);
    return it == factories_.end() ? nullptr : it->second();
}

std::string ComponentRegistry::NameOf(const Component& component) const {
    // typeid reads the object's dynamic type, so a derived component is not reported under its
    // base's name.
    auto it = names_.find(std::type_index(typeid(component)));
    return it == names_.end() ? typeid(component).name() : it->second;
}

} // namespace th
