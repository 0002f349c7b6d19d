/*
 * Turns Bullet's contact manifolds into enter, stay and exit callbacks. Within a step, BeginStep
 * empties the current set, Collect and AddTriggerHit fill it through Touch, and Deliver compares
 * it with the previous set, sends the callbacks and swaps the two. Both sets are vectors whose
 * slots are reused, so the counts and not the vector sizes say how many pairs are valid. Pairs are
 * keyed by serials, which lets Forget strike out an object that leaves, even in the middle of a
 * delivery.
 */
#include "engine/physics/bullet/ContactTracker.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/Convert.h"
#include "engine/physics/bullet/Records.h"

#include <algorithm>

namespace th::bullet {

// The slots stay allocated and just their point lists are emptied, so a steady scene reuses the
// memory of earlier steps.
void ContactTracker::BeginStep() {
    for (size_t i = 0; i < currentCount_; ++i)
        current_[i].points.clear();
    currentCount_ = 0;
    index_.clear();
}

// previous_ keeps its old slots, but with a count of zero Deliver sees no earlier pairs and so
// reports no exits for them.
void ContactTracker::Clear() {
    BeginStep();
    previousCount_ = 0;
}

// For a body, the end is the body's serial, so its solid colliders share one end. A solo object
// uses its collider's serial even when it has a rider; the rider supplies just the rigidbody and
// the velocity.
ContactTracker::Side ContactTracker::MakeSide(const Proxy* proxy, int childIndex) const {
    Side s;
    const BodyRecord* body = nullptr;
    if (proxy->kind == Proxy::Kind::Body) {
        body = static_cast<const BodyRecord*>(proxy);
        s.end = body->serial;
        // The child index picks a collider only when the body has several solids. With a single
        // solid, or an index out of range such as -1, the first one is taken.
        size_t child = body->solids.size() > 1 && childIndex >= 0 && size_t(childIndex) < body->solids.size()
                           ? size_t(childIndex)
                           : 0;
        if (!body->solids.empty()) {
            s.collider = body->solids[child]->collider;
            s.colliderSerial = body->solids[child]->serial;
        }
    } else {
        auto* solo = static_cast<const SoloObject*>(proxy);
        body = solo->rider;
        s.end = solo->entry->serial;
        s.collider = solo->entry->collider;
        s.colliderSerial = solo->entry->serial;
    }
    if (body) {
        s.rigidbody = body->rigidbody;
        s.rigidbodySerial = body->serial;
        s.velocity = ToTh(body->savedVelocity);
    }
    return s;
}

// Finds or creates the pair for two ends. The returned reference points into current_, so it holds
// only until a later call makes that vector grow.
ContactTracker::Pair& ContactTracker::Touch(Side a, Side b, bool trigger, bool& swapped) {
    swapped = b.end < a.end;
    if (swapped) std::swap(a, b);
    // The smaller serial goes in the high half, so the order in which Bullet names the bodies does
    // not matter: ends 7 and 3 are swapped and give (3 << 32) | 7, the same key as 3 and 7.
    uint64_t key = (uint64_t(a.end) << 32) | b.end;
    auto [it, inserted] = index_.try_emplace(key, uint32_t(currentCount_));
    if (!inserted) {
        Pair& existing = current_[it->second];
        // One trigger hit makes the whole pair a trigger pair. The sides stay those of the first
        // touch, so later manifolds add points but do not replace the colliders reported for the
        // pair.
        existing.trigger = existing.trigger || trigger;
        return existing;
    }
    if (currentCount_ == current_.size()) current_.emplace_back();
    Pair& p = current_[currentCount_++];
    p.key = key;
    p.trigger = trigger;
    // A reused slot may still carry the dead mark and points of an older pair, so every field is
    // set again.
    p.dead = false;
    p.side[0] = a;
    p.side[1] = b;
    p.points.clear();
    return p;
}

void ContactTracker::Collect(btDispatcher& dispatcher) {
    int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
        int count = manifold->getNumContacts();
        // Bullet can keep a manifold for objects that are merely near each other, so one without
        // points is no touch.
        if (count == 0) continue;
        const Proxy* p0 = ProxyOf(manifold->getBody0());
        const Proxy* p1 = ProxyOf(manifold->getBody1());
        if (!p0 || !p1) continue;
        auto isTrigger = [](const Proxy* p) {
            return p->kind == Proxy::Kind::Solo && static_cast<const SoloObject*>(p)->trigger;
        };
        bool trigger = isTrigger(p0) || isTrigger(p1);
        // A trigger counts only real overlap; solids also count a resting contact that the
        // solver holds a hair apart.
        float limit = trigger ? 0.0f : contactOffset_;
        // Looks for the first point within the limit. With an offset of 0.01, a point 0.004 apart
        // counts for two solids but not for a trigger, and a manifold with no such point makes no
        // pair.
        int first = -1;
        for (int i = 0; i < count && first < 0; ++i)
            if (manifold->getContactPoint(i).getDistance() <= limit) first = i;
        if (first < 0) continue;
        const btManifoldPoint& lead = manifold->getContactPoint(first);
        bool swapped = false;
        Pair& pair = Touch(MakeSide(p0, lead.m_index0), MakeSide(p1, lead.m_index1), trigger, swapped);
        // Trigger callbacks receive only the other collider, so no points are stored for them.
        if (pair.trigger) continue;
        for (int i = first; i < count; ++i) {
            const btManifoldPoint& cp = manifold->getContactPoint(i);
            if (cp.getDistance() > limit) continue;
            // Sides are worked out again for each point, because points of one manifold may carry
            // different child indices and so belong to different colliders.
            Side s0 = MakeSide(p0, cp.m_index0), s1 = MakeSide(p1, cp.m_index1);
            Point pt;
            pt.point = ToTh((cp.m_positionWorldOnA + cp.m_positionWorldOnB) * 0.5f);
            // Bullet's normal points from body 1 to body 0.
            pt.normal = ToTh(swapped ? -cp.m_normalWorldOnB : cp.m_normalWorldOnB);
            pt.separation = cp.getDistance();
            pt.colliders[0] = swapped ? s1.collider : s0.collider;
            pt.colliders[1] = swapped ? s0.collider : s1.collider;
            pair.points.push_back(pt);
        }
    }
}

// If Collect has already found the same two ends, Touch merges the hit into that pair, so a
// trigger both swept and overlapped reports once. The swap result is unused, as no points follow.
void ContactTracker::AddTriggerHit(SoloObject& trigger, BodyRecord& body, int child) {
    bool swapped = false;
    Touch(MakeSide(&trigger, -1), MakeSide(&body, child), true, swapped);
}

// Colliders and bodies draw serials from one counter, so a single number can be tested against all
// three fields. Both sets are scanned, since an exit is sent from the previous one. Pointers are
// cleared and not read, and Live then rejects a pair that is dead or lacks a collider.
void ContactTracker::Forget(uint32_t serial) {
    auto scan = [serial](std::vector<Pair>& pairs, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            Pair& p = pairs[i];
            for (Side& s : p.side) {
                if (s.end == serial) p.dead = true;
                if (s.colliderSerial == serial) s.collider = nullptr;
                if (s.rigidbodySerial == serial) s.rigidbody = nullptr;
            }
        }
    };
    scan(current_, currentCount_);
    scan(previous_, previousCount_);
}

void ContactTracker::Deliver() {
    // Sorts just the valid slots. This breaks the slot numbers in index_, which is not consulted
    // again before it is cleared. previous_ is already in order, having been sorted in its own
    // delivery.
    std::sort(current_.begin(), current_.begin() + long(currentCount_),
              [](const Pair& a, const Pair& b) { return a.key < b.key; });
    enters_.clear();
    stays_.clear();
    exits_.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists in parallel. With previous keys 1, 2 and current keys 2, 3, key 1
    // exits, 2 stays and 3 enters.
    while (i < previousCount_ || j < currentCount_) {
        if (j == currentCount_ || (i < previousCount_ && previous_[i].key < current_[j].key)) {
            exits_.push_back(&previous_[i++]);
        } else if (i == previousCount_ || current_[j].key < previous_[i].key) {
            enters_.push_back(&current_[j++]);
        } else if (previous_[i].trigger != current_[j].trigger) {
            exits_.push_back(&previous_[i++]);
            enters_.push_back(&current_[j++]);
        } else {
            stays_.push_back(&current_[j++]);
            ++i;
        }
    }
    // The three lists hold pointers into current_ and previous_, so neither vector may grow or be
    // reordered until these loops end.
    for (bool triggers : {true, false}) {
        for (Pair* p : enters_)
            if (p->trigger == triggers) Send(*p, Event::Enter);
        for (Pair* p : stays_)
            if (p->trigger == triggers) Send(*p, Event::Stay);
        for (Pair* p : exits_)
            if (p->trigger == triggers) Send(*p, Event::Exit);
    }
    // The swap has to wait until the callbacks are done, because Forget may be called from one of
    // them and must find the pairs in the sets being sent.
    std::swap(previous_, current_);
    previousCount_ = currentCount_;
    currentCount_ = 0;
    index_.clear();
    for (size_t k = 0; k < current_.size(); ++k)
        current_[k].points.clear();
}

// Tells both sides in turn, each from its own point of view. An exit uses the pair of the last
// step that touched, so its velocities are from that step.
void ContactTracker::Send(Pair& pair, Event event) {
    for (int self = 0; self < 2; ++self) {
        if (!Live(pair)) return;
        const Side& me = pair.side[self];
        const Side& other = pair.side[1 - self];
        // The collider's own object is told first, then the body's object if that is a different
        // one, so a collider on a child also reaches scripts beside the rigidbody.
        GameObject* targets[2] = {&me.collider->gameObject(), nullptr};
        if (me.rigidbody && &me.rigidbody->gameObject() != targets[0])
            targets[1] = &me.rigidbody->gameObject();
        Collider* otherCollider = other.collider;

        if (!pair.trigger) {
            scratch_.collider = otherCollider;
            scratch_.rigidbody = other.rigidbody;
            scratch_.gameObject =
                other.rigidbody ? &other.rigidbody->gameObject() : &otherCollider->gameObject();
            // The sign depends on the receiver: falling at (0, -2, 0) onto something at rest gives
            // the faller (0, 2, 0), and the other side (0, -2, 0).
            scratch_.relativeVelocity = other.velocity - me.velocity;
            scratch_.contacts.clear();
            // An exit has no contacts. Otherwise the stored normal points towards side 0 and is
            // negated for side 1, so each receiver sees it pointing towards itself.
            if (event != Event::Exit)
                for (const Point& p : pair.points)
                    scratch_.contacts.push_back({p.point, self == 0 ? p.normal : -p.normal, p.separation,
                                                 p.colliders[self], p.colliders[1 - self]});
        }
        for (GameObject* target : targets) {
            if (!target) continue;
            // By index: a callback may add components to its own object.
            const auto& components = target->components();
            for (size_t c = 0; c < components.size(); ++c) {
                auto* b = dynamic_cast<Behaviour*>(components[c].get());
                if (!b) continue;
                if (pair.trigger) {
                    if (event == Event::Enter)
                        b->OnTriggerEnter(*otherCollider);
                    else if (event == Event::Stay)
                        b->OnTriggerStay(*otherCollider);
                    else
                        b->OnTriggerExit(*otherCollider);
                } else {
                    if (event == Event::Enter)
                        b->OnCollisionEnter(scratch_);
                    else if (event == Event::Stay)
                        b->OnCollisionStay(scratch_);
                    else
                        b->OnCollisionExit(scratch_);
                }
                // A callback may have taken either side out of the world.
                if (!Live(pair)) return;
            }
        }
    }
}

} // namespace th::bullet
