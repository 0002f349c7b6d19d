#pragma once
// A part attached to one GameObject. Plain components (Transform, data holders) have no
// callbacks; Behaviour adds enabled and the lifecycle.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace th {

class Fields;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    // Lists the fields a scene or prefab may set and the handlers its widgets may call.
    // Derived classes call their base's Reflect first.
    virtual void Reflect(Fields&) {}

private:
    friend class GameObject;
    GameObject* gameObject_ = nullptr;
};

} // namespace th
