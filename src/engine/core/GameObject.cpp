/*
 * Builds and tears down objects, and tells the engine when an object placed in a scene gains a
 * component or changes its effective active state.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace th {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Children first, then components, so a component never outlives its object's record.
    children_.clear();
    // Every component is marked before the first is freed, so none is still unmarked while
    // another's destructor runs.
    for (auto& c : components_) c->MarkDead();
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    // Has to come between the two activeInHierarchy reads: without it the second would return the
    // cached old value.
    HierarchyChanged();
    if (!scene_ || !Engine::HasCurrent()) return; // still being built: woken when placed
    bool nowActive = activeInHierarchy();
    // Under an inactive parent the effective state is false before and after, so the engine has
    // nothing to do.
    if (wasActive == nowActive) return;
    if (nowActive) Engine::Current().Activate(this);
    else Engine::Current().Deactivate(this);
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    if (scene_ && Engine::HasCurrent()) Engine::Current().Attached(raw);
    return raw;
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : children_) child->SetSceneRecursive(scene);
}

Transform& Component::transform() const { return gameObject_->transform(); }

} // namespace th
