/*
 * Moves an agent along a path by one number, its distance from the first point. Follow must come
 * first: it sets the path and start values, and until then FixedUpdate does nothing. Each step
 * settles braking, then speed, then distance, and PoseAt turns the result into a position and
 * rotation. Enabled agents also register in one shared list.
 */
#include "packages/traffic/TrafficAgent.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "packages/traffic/TrafficBook.h"

#include <algorithm>
#include <cmath>

namespace th::traffic {
namespace {
// All() hands out this live list, so enabling or disabling an agent while looping over it can
// invalidate the iterators.
std::vector<TrafficAgent*>& Enabled() {
    static std::vector<TrafficAgent*> all;
    return all;
}
} // namespace

const std::vector<TrafficAgent*>& TrafficAgent::All() {
    return Enabled();
}
void TrafficAgent::OnEnable() {
    Enabled().push_back(this);
}
void TrafficAgent::OnDisable() {
    std::erase(Enabled(), this);
}

void TrafficAgent::Follow(std::shared_ptr<const RoadNetwork> network, const TrafficPath& path, float distance,
                          bool forward, float laneOffset) {
    network_ = std::move(network);
    path_ = &path;
    distance_ = distance;
    direction_ = forward ? 1.0f : -1.0f;
    laneOffset_ = laneOffset;
    speed_ = cruiseSpeed;
    body_ = gameObject().GetComponent<Rigidbody>();
    const auto& find = Hooks().brakeRequest;
    brakeRequest_ = find ? find(gameObject()) : nullptr;
    // PoseAt reads the path, distance, direction and lane set above, so placing comes last.
    Quaternion rotation;
    Vector3 position = PoseAt(rotation);
    transform().SetPositionAndRotation(position, rotation);
}

Vector3 TrafficAgent::PoseAt(Quaternion& rotation) const {
    PathSample at = path_->Sample(distance_);
    Vector3 heading = at.direction * direction_;
    float yaw = std::atan2(heading.x, heading.z) * kRadToDeg;
    float pitch = -std::asin(std::clamp(heading.y, -1.0f, 1.0f)) * kRadToDeg;
    rotation = Quaternion::Euler({pitch, yaw, 0});
    // Up cross heading points right (heading +z gives +x) and shrinks on a slope: heading (0, 0.6,
    // 0.8) gives length 0.8. Dividing by that length keeps the full lane offset; a vertical
    // heading has no right side, so the division is skipped.
    Vector3 right = Vector3::Cross(Vector3::Up(), heading);
    float across = std::sqrt(right.x * right.x + right.z * right.z);
    if (across > 1e-4f) right = right / across;
    return at.position + right * laneOffset_;
}

void TrafficAgent::FixedUpdate() {
    if (!path_) return;
    float dt = Engine::Current().deltaTime();
    bool asked = brakeRequest_ && brakeRequest_();
    // A negative heldFor_ is the time left for ignoring the brake request. With patience 3, three
    // seconds of braking set it to -3, it climbs back to 0 over the next three, and then requests
    // count again.
    if (heldFor_ < 0) {
        heldFor_ = std::min(0.0f, heldFor_ + dt);
        asked = false;
    } else {
        heldFor_ = asked ? heldFor_ + dt : 0;
        if (patience > 0 && heldFor_ >= patience) heldFor_ = -patience;
    }
    braking = asked;
    float target = braking ? 0 : cruiseSpeed;
    float rate = speed_ > target ? brakeDeceleration : acceleration;
    speed_ = speed_ > target ? std::max(target, speed_ - rate * dt) : std::min(target, speed_ + rate * dt);
    // On a loop distance_ is not wrapped here, so it may pass length() or go negative; Sample
    // wraps it.
    distance_ += direction_ * speed_ * dt;
    if (!path_->loop()) {
        // Open paths are walked up and down: at an end the agent turns round onto the other side.
        if (distance_ >= path_->length() || distance_ <= 0) {
            distance_ = std::clamp(distance_, 0.0f, path_->length());
            direction_ = -direction_;
        }
    }
    Quaternion rotation;
    Vector3 position = PoseAt(rotation);
    if (body_ && body_->isKinematic()) {
        body_->MovePosition(position);
        body_->MoveRotation(rotation);
    } else {
        transform().SetPositionAndRotation(position, rotation);
    }
}

void TrafficAgent::Reflect(Fields& f) {
    f("cruiseSpeed", cruiseSpeed);
    f("acceleration", acceleration);
    f("brakeDeceleration", brakeDeceleration);
    f("patience", patience);
}

} // namespace th::traffic
