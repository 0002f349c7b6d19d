#pragma once
// A traffic car or pedestrian: a cheap path follower, not a simulated vehicle. It moves along
// one path of the road network at its cruise speed, keeping `laneOffset` metres to the right of
// the path's centre line, turns round at the ends of an open path and goes on round a loop. A
// kinematic Rigidbody on its object, when there is one, is moved over each physics step, so it
// still pushes the bike and triggers what it meets; without one the transform is set.
//
// Each fixed step it copies the game's brake request for it (TrafficBook's brakeRequest: its
// look-ahead trigger) into `braking`, and slows at brakeDeceleration to a stop while it holds,
// then gathers speed again at acceleration. With a patience above 0, an agent held up that
// long goes on regardless for as long again: two pedestrians meeting head on would otherwise
// wait for each other for ever. Cars keep 0 and wait as long as they must.
//
// JSON: {"type": "TrafficAgent", "cruiseSpeed": 11, "acceleration": 2.5, "brakeDeceleration": 7,
//        "patience": 0}

#include "engine/core/Behaviour.h"
#include "packages/traffic/RoadNetwork.h"

#include <functional>
#include <memory>
#include <vector>

namespace th {
class Rigidbody;
}

namespace th::traffic {

class TrafficAgent : public Behaviour {
public:
    float cruiseSpeed = 11;      // m/s
    float acceleration = 2.5f;   // m/s^2
    float brakeDeceleration = 7; // m/s^2
    float patience = 0;          // seconds; 0 waits for ever
    bool braking = false;

    // Places the agent `distance` metres along `path` (which `network` owns), heading along the
    // path's point order when `forward`, else against it, and starts it moving at cruise speed.
    void Follow(std::shared_ptr<const RoadNetwork> network, const TrafficPath& path, float distance,
                bool forward, float laneOffset);

    float speed() const { return speed_; }
    float distance() const { return distance_; }
    const TrafficPath* path() const { return path_; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void Reflect(Fields& f) override;

    // Enabled agents on active objects, in the order they were enabled (the minimap shows them).
    static const std::vector<TrafficAgent*>& All();

private:
    Vector3 PoseAt(Quaternion& rotation) const;

    std::shared_ptr<const RoadNetwork> network_; // keeps path_ alive, whatever becomes of the spawner
    const TrafficPath* path_ = nullptr;
    std::function<bool()> brakeRequest_;
    float heldFor_ = 0; // seconds braking without a break; negative: going on regardless
    Rigidbody* body_ = nullptr;
    float distance_ = 0;
    float speed_ = 0;
    float direction_ = 1; // +1 along the point order, -1 against it
    float laneOffset_ = 0;
};

} // namespace th::traffic
