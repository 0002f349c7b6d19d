/*
 * Stores an object's local position, rotation and scale, and derives world values by walking up
 * the parent chain at each call, so there is no cache to invalidate. World setters convert into
 * the parent's space and go through the local setters, which count the change. Ownership lies in
 * the lists of the hierarchy: a parent's children_ or a scene's roots_ holds each placed object,
 * and re-parenting or reordering moves the owning pointer between or within them.
 */
#include "engine/core/Transform.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace th {

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    ++changeCount_;
}
void Transform::SetLocalRotation(Quaternion q) {
    // Normalized so that rounding errors from composed rotations do not build up in the stored
    // value.
    localRotation_ = q.Normalized();
    ++changeCount_;
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    ++changeCount_;
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return t;
}

Vector3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

Quaternion Transform::rotation() const {
    Transform* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

Vector3 Transform::lossyScale() const {
    Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, then rotate, then move: with scale 2, no rotation and position (5,0,0), the local
    // point (1,0,0) becomes (7,0,0).
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undoes TransformPoint in reverse order: (7,0,0) less (5,0,0) is (2,0,0), and divided by
    // scale 2 gives (1,0,0).
    Vector3 v = rotation().Inverse() * (world - position());
    Vector3 s = lossyScale();
    // A zero scale flattens its axis and cannot be inverted; that coordinate becomes 0 instead of
    // infinity or NaN.
    auto safe = [](float a, float b) { return b != 0 ? a / b : 0.0f; };
    return {safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(Quaternion world) {
    Transform* p = parent();
    SetLocalRotation(p ? p->rotation().Inverse() * world : world);
}

void Transform::SetPositionAndRotation(Vector3 world, Quaternion rotation) {
    SetPosition(world);
    SetRotation(rotation);
}

// A transform counts as a child of itself, which is how SetParent also refuses an object as its
// own parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& self = gameObject();
    // A root that already has a scene needs no detaching; one without a scene goes on to the error
    // below.
    if (newParent == parent() && (newParent || self.scene_)) return;
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot make " + self.name() + " a child of its own descendant " + newParent->gameObject().name());
        return;
    }
    // Taken before the move, because these values depend on the parent chain that is about to
    // change.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    bool wasActive = self.activeInHierarchy();

    Scene* targetScene = newParent ? newParent->gameObject().scene_ : self.scene_;
    std::unique_ptr<GameObject> owned;
    if (GameObject* oldParent = self.parent_) {
        auto& list = oldParent->children_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &self; });
        // The list owns the object, so the pointer is moved out before the erase, which would
        // otherwise destroy it.
        owned = std::move(*it);
        list.erase(it);
    } else if (self.scene_) {
        auto& list = self.scene_->roots_;
        auto it = std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &self; });
        owned = std::move(*it);
        list.erase(it);
    } else {
        Log::Error("Cannot re-parent " + self.name() + ": it is not placed in a scene yet");
        return;
    }
    if (newParent) {
        self.parent_ = &newParent->gameObject();
        self.parent_->children_.push_back(std::move(owned));
    } else {
        self.parent_ = nullptr;
        targetScene->roots_.push_back(std::move(owned));
    }
    GameObject::HierarchyChanged();
    if (targetScene != self.scene_) self.SetSceneRecursive(targetScene);

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        Transform* p = parent();
        Vector3 ps = p ? p->lossyScale() : Vector3::One();
        // The local scale is the world scale over the parent's: 2 under a parent of 4 gives 0.5.
        // Where the parent's is 0, the world value is stored undivided.
        auto safe = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({safe(worldScale.x, ps.x), safe(worldScale.y, ps.y), safe(worldScale.z, ps.z)});
    }
    // Counted even if the local values stay the same, since a new parent can still move the object
    // in the world.
    ++changeCount_;

    // Compared last, so that Activate or Deactivate starts with the new parent, scene and pose in
    // place.
    bool nowActive = self.activeInHierarchy();
    if (wasActive != nowActive && Engine::HasCurrent()) {
        if (nowActive) Engine::Current().Activate(&self);
        else Engine::Current().Deactivate(&self);
    }
}

int Transform::childCount() const { return int(gameObject().children().size()); }

Transform* Transform::GetChild(int index) const {
    auto& children = gameObject().children();
    if (index < 0 || index >= int(children.size())) return nullptr;
    return &children[size_t(index)]->transform();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    // Each pass takes one name and enters the first child that has it, without backtracking: with
    // two children "A", the path "A/B" fails if only the second holds a "B".
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (auto& child : at->gameObject().children())
            if (child->name() == name) {
                next = &child->transform();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and gives null, while "A/" finds the same child as
    // "A".
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    const GameObject& self = gameObject();
    // Needs a parent or a scene to have a list to search; SetSiblingIndex checks for one before
    // calling.
    const auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == &self) return int(i);
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = gameObject();
    if (!self.parent_ && !self.scene_) return;
    auto& list = self.parent_ ? self.parent_->children_ : self.scene_->roots_;
    int from = GetSiblingIndex();
    // The index is the final place, after removal: moving A to 2 in [A, B, C] leaves [B, C], then
    // inserts at 2 for [B, C, A].
    index = std::clamp(index, 0, int(list.size()) - 1);
    auto owned = std::move(list[size_t(from)]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + index, std::move(owned));
}

} // namespace th
