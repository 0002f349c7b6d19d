#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
// World values are derived from the parent chain on demand. Every object has exactly one.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <string_view>

namespace th {

class Transform final : public Component {
public:
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    // World scale as the product of the local scales (exact without skewed rotations).
    Vector3 lossyScale() const;
    void SetPosition(Vector3 world);
    void SetRotation(Quaternion world);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 world, Quaternion rotation);

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return rotation().Inverse() * world; }
    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    Vector3 up() const { return rotation() * Vector3::Up(); }

    // Hierarchy. Children keep their order; a new child goes last.
    Transform* parent() const;
    Transform* root();
    // Keeps the world pose unless worldPositionStays is false. Null detaches to a root of the
    // object's scene. A parent inside this object's own subtree is refused.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const;
    Transform* GetChild(int index) const;
    // A direct child by name, or a path of names separated by '/'. Null if none.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;

    // Bumped on every change of this transform's own local values; lets physics tell a moved
    // object from one it moved itself.
    uint32_t changeCount() const { return changeCount_; }

private:
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_ = Vector3::One();
    uint32_t changeCount_ = 0;
};

} // namespace th
