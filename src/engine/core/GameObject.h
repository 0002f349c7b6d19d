#pragma once
// A named, tagged thing in a scene: a Transform, further components and children. Create
// objects through Engine (CreateObject, Instantiate, scene loads); the scene owns roots, each
// object owns its children and its components.

#include "engine/core/Component.h"
#include "engine/core/FrameCallbacks.h"
#include "engine/core/Transform.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace th {

class Behaviour;
class Engine;
class Scene;

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    // Null while the object is being built from a file and not yet placed in a scene.
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    // Cached: the parent chain is walked again only after some object's active state or parent
    // changed.
    bool activeInHierarchy() const {
        uint64_t epoch = hierarchyEpoch_.load(std::memory_order_relaxed);
        if (activeEpoch_ != epoch) {
            activeInHierarchy_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
            activeEpoch_ = epoch;
        }
        return activeInHierarchy_;
    }
    // Deactivating sends OnDisable to the subtree's enabled behaviours and stops their routines;
    // activating wakes (Awake, OnEnable) what becomes active. Start follows in the next frame.
    void SetActive(bool active);

    // True from Destroy (with no delay left) until the end of the frame; the object still counts
    // as present but gets no more Start, Update or LateUpdate.
    bool destroyPending() const { return destroyPending_; }

    template <class T> T* AddComponent() {
        static_assert(std::is_base_of_v<Component, T>);
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        auto owned = std::make_unique<T>();
        SetFrameCallbacks(*owned, FrameCallbacksOf<T>());
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included; inactive objects only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* parent() const { return parent_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class ObjectBuilder;
    explicit GameObject(std::string name);

    Component* Attach(std::unique_ptr<Component> component);
    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren(out, includeInactive);
    }
    void SetSceneRecursive(Scene* scene);
    // Every write of an object's activeSelf_ or parent_ calls it, so cached activeInHierarchy
    // values are computed again.
    static void HierarchyChanged() { hierarchyEpoch_.fetch_add(1, std::memory_order_relaxed); }

    std::string name_;
    std::string tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool dontDestroyOnLoad_ = false;
    mutable bool activeInHierarchy_ = false;
    mutable uint64_t activeEpoch_ = 0;
    static inline std::atomic<uint64_t> hierarchyEpoch_{1};
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

} // namespace th
