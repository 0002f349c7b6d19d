#pragma once
// The gameplay camera rig: moves its own object's transform (the renderer reads a camera on the
// same object) around a target, in one of six views chosen by number:
//   0 chase        behind and above the target, following with a soft lag (the default)
//   1 first person at the rider's eyes, turning with the bike
//   2 wheel        low beside the front wheel, looking ahead
//   3 fixed        stays where it is and watches the target; once the target is farther than
//                  fixedMaxDistance it moves to a spot ahead of it by the roadside
//   4 cinematic    circles the target slowly
//   5 top-down     a high chase: farther behind and well above, looking down on the rig at
//                  about 45 degrees, so the road around it is seen while it stays large
// SetCameraMode with any other number selects 0. Switching modes places the camera at once.
//
// The two chase views (0 and 5) hang the camera on a boom from a point above the target
// (chaseLookHeight), which is also the point they look at, so the rig stays in the middle of the
// picture. The boom swings round after the target's heading and its far end trails the target a
// little, both with exponential damping on game time, so the path is the same at any frame rate.
// Nothing may stand on the boom: a ray from the look point to the camera finds the nearest
// non-trigger collider outside the target's own subtree (the bike, its rider, trailer and cargo
// are skipped) and the camera moves in front of it at once, no closer than chaseMinDistance;
// once the way is clear it eases back out at chaseEaseOut, slower than it came in, so passing a
// row of posts does not make it pump.
//
// Without a target it follows the first enabled VehicleController. It moves in LateUpdate, after
// the physics has placed the bike for the frame; at time scale 0 it holds still. The chase views
// need a running PhysicsSystem for their ray.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace th::vehicle {

class VehicleCamera : public Behaviour {
public:
    static constexpr int kModeCount = 6;

    Ref<Transform> target;

    // Chase (mode 0): metres behind and above the target, and the height looked at (also where
    // the boom starts, in both chase views).
    float chaseDistance = 6;
    float chaseHeight = 2.5f;
    float chaseLookHeight = 1;
    // Damping rates of the chase views, per second (higher is stiffer): how fast the camera's
    // trailing point catches up with the target, how fast the boom turns after the target's
    // heading, and how fast a pulled-in camera goes back out.
    float chaseSharpness = 5;
    float chaseTurnSharpness = 4;
    float chaseEaseOut = 2;
    // Metres kept between the camera and what blocks its boom, and the shortest boom allowed.
    float chaseMargin = 0.3f;
    float chaseMinDistance = 1.5f;
    // First person and wheel views: points local to the target.
    Vector3 firstPersonOffset{0, 1.35f, 0.1f};
    Vector3 wheelOffset{0.8f, 0.35f, 0.7f};
    // Fixed (3): metres before it moves ahead, and where it then stands relative to the
    // target's heading (right, up, ahead).
    float fixedMaxDistance = 40;
    Vector3 fixedSpot{5, 2, 25};
    // Cinematic (4): metres out and up, degrees per second round.
    float cinematicDistance = 8;
    float cinematicHeight = 3;
    float cinematicSpeed = 20;
    // Top-down (5): metres behind and above the target.
    float topDownDistance = 6.5f;
    float topDownHeight = 7;

    int cameraMode() const { return mode_; }
    void SetCameraMode(int mode);
    // The transform followed now (the target, or the first vehicle's).
    Transform* followed() const;
    // Puts the camera where the current view wants it, without the chase lag (after a teleport).
    void Snap();

    void Start() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    void Place(float dt, bool snap);
    // Poses the camera for a chase view with the given boom.
    void Chase(const Transform& target, float distance, float height, float dt, bool snap, Vector3& position,
               Quaternion& rotation);
    // Metres the boom from `root` along unit `direction` may reach, up to `length`.
    float ClearReach(const Transform& target, Vector3 root, Vector3 direction, float length) const;

    int mode_ = 0;
    float orbit_ = 0; // cinematic angle, degrees
    // Chase state: where the boom's far end hangs from (a point trailing the target), the boom's
    // heading in radians about Y (0 looks along +Z), and its current length in metres.
    Vector3 pivot_;
    float yaw_ = 0;
    float reach_ = 0;
};

} // namespace th::vehicle
