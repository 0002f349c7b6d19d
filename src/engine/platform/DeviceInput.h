#pragma once
// Inside the platform layer only: SDL's device events into Input's states and pointer events.
// Window.cpp owns one and hands it every event.

#include "engine/core/Input.h"

#include <SDL.h>

#include <map>

namespace th::platform {

class DeviceInput {
public:
    // drawable / window size: SDL reports mouse positions in window points.
    void SetScale(float x, float y) {
        scaleX_ = x;
        scaleY_ = y;
    }
    void SetDrawableHeight(int pixels) { drawableHeight_ = pixels; }
    void SetDrawableWidth(int pixels) { drawableWidth_ = pixels; }

    // True when the event was a device event it used.
    bool Handle(const SDL_Event& event, Input& input);
    // Reads the accelerometer, if the device has one (phones; never on a desktop).
    void PollSensors(Input& input);
    void OpenSensors();
    void Close();

private:
    Vector2 MousePoint(int x, int y) const;
    Vector2 FingerPoint(float x, float y) const;
    int FingerPointer(SDL_FingerID finger, bool down);
    void ClearPad(Input& input);

    float scaleX_ = 1, scaleY_ = 1;
    int drawableWidth_ = 1, drawableHeight_ = 1;
    std::map<SDL_FingerID, int> fingers_; // finger -> pointer id, while down
    SDL_GameController* pad_ = nullptr;
    SDL_JoystickID padId_ = -1;
    SDL_Sensor* accelerometer_ = nullptr;
};

} // namespace th::platform
