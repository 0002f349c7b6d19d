#pragma once
// Touching pairs, step by step, and the callbacks they cause. Internal to src/engine/physics.
//
// Bullet keeps one manifold per pair of collision objects, and a compound body one per child
// shape, so pairs are collected during the step (from the post-tick callback: no sub-step is
// lost), merged per pair of "ends" (a body with all its solid colliders, or one trigger or
// static collider), compared with the previous step's pairs and reported after the step:
// enter, stay and exit, triggers first. Nothing here touches the world while Bullet runs.

#include "engine/physics/Collision.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class btCollisionObject;
class btDispatcher;

namespace th {
class Behaviour;
class Collider;
class GameObject;
class Rigidbody;
} // namespace th

namespace th::bullet {

struct BodyRecord;
struct Proxy;
struct SoloObject;

class ContactTracker {
public:
    // Solid pairs count as touching while a contact point is at most this far apart (metres).
    explicit ContactTracker(float contactOffset) : contactOffset_(contactOffset) {}

    void BeginStep();
    // From the post-tick callback: every manifold with a touching point.
    void Collect(btDispatcher& dispatcher);
    // A body's solid `child` swept through a trigger during the step.
    void AddTriggerHit(SoloObject& trigger, BodyRecord& body, int child);
    // A collider or body (by serial) left the world: its pairs end without callbacks.
    void Forget(uint32_t serial);
    // Callbacks for this step; then this step's pairs become the previous ones.
    void Deliver();
    // Drops every pair (the world is gone).
    void Clear();

private:
    struct Side {
        uint32_t end = 0;             // serial of the body, or of the trigger or static collider
        Collider* collider = nullptr; // the touching collider of this side; null once it left
        uint32_t colliderSerial = 0;
        Rigidbody* rigidbody = nullptr;
        uint32_t rigidbodySerial = 0;
        Vector3 velocity;
    };
    struct Point {
        Vector3 point;
        Vector3 normal; // towards side 0
        float separation;
        Collider* colliders[2];
    };
    struct Pair {
        uint64_t key = 0;
        bool trigger = false;
        bool dead = false;
        Side side[2];
        std::vector<Point> points;
    };
    enum class Event { Enter, Stay, Exit };

    Side MakeSide(const Proxy* proxy, int childIndex) const;
    Pair& Touch(Side a, Side b, bool trigger, bool& swapped);
    void Send(Pair& pair, Event event);
    static bool Live(const Pair& pair) {
        return !pair.dead && pair.side[0].collider && pair.side[1].collider;
    }

    float contactOffset_;
    std::vector<Pair> current_;
    std::vector<Pair> previous_;
    size_t currentCount_ = 0;
    size_t previousCount_ = 0;
    std::unordered_map<uint64_t, uint32_t> index_; // key -> slot in current_, this step
    std::vector<Pair*> enters_, stays_, exits_;
    Collision scratch_;
};

} // namespace th::bullet
