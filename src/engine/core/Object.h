#pragma once
// Root of everything the engine owns (objects and components). Each keeps a small shared
// life record that outlives it, so handles (Ref) can tell that their target is gone.

#include <memory>

namespace th {

struct ObjectLife {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<ObjectLife>()) {}
    virtual ~Object() { life_->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<ObjectLife>& Life() const { return life_; }
    // Called by the engine when the object is destroyed, before its memory goes.
    void MarkDead() { life_->alive = false; }
    bool IsAlive() const { return life_->alive; }

private:
    std::shared_ptr<ObjectLife> life_;
};

} // namespace th
