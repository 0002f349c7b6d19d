#pragma once
// Removes traffic that is far from the player and out of every camera's sight, counting a
// removed vehicle out of the traffic controller once.

#include "engine/core/Behaviour.h"
#include "engine/render/Renderer.h"

namespace th {

class DestroyGameObject : public Behaviour {
public:
    float clearDistance = 150;
    Ref<GameObject> myRoot;
    Ref<Renderer> myBody;
    bool vehicle = false;
    bool isDestroy = false;
    float distance = 0;

    void Awake() override { myRoot = &gameObject(); }
    void Update() override;
    void Reflect(Fields& f) override;

private:
    bool warned_ = false;
};

} // namespace th
