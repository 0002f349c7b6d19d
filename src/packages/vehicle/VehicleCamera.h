#pragma once
// The gameplay camera rig: moves its own object's transform (the renderer reads a camera on the
// same object) around a target, in one of six views chosen by number:
//   0 chase        behind and above the target, following with a soft lag (the default)
//   1 first person at the rider's eyes, turning with the bike
//   2 wheel        low beside the front wheel, looking ahead
//   3 fixed        stays where it is and watches the target; once the target is farther than
//                  fixedMaxDistance it moves to a spot ahead of it by the roadside
//   4 cinematic    circles the target slowly
//   5 top-down     high above, looking straight down, the target's heading up the screen
// SetCameraMode with any other number selects 0. Switching modes places the camera at once.
//
// Without a target it follows the first enabled VehicleController. It moves in LateUpdate, after
// the physics has placed the bike for the frame; at time scale 0 it holds still.

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace th::vehicle {

class VehicleCamera : public Behaviour {
public:
    static constexpr int kModeCount = 6;

    Ref<Transform> target;

    // Chase (mode 0): metres behind and above the target, the height looked at, and how fast it
    // closes the gap (per second; higher is stiffer).
    float chaseDistance = 6;
    float chaseHeight = 2.5f;
    float chaseLookHeight = 1;
    float chaseSharpness = 5;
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
    // Top-down (5): metres above the target.
    float topDownHeight = 30;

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

    int mode_ = 0;
    float orbit_ = 0; // cinematic angle, degrees
};

} // namespace th::vehicle
