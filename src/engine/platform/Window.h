#pragma once
// The game's window with its OpenGL context, and the device events that come through it.
//
// The app opens one (Open) before it makes the GL renderer, then each frame calls PumpEvents
// before Engine::Step and Present after it. PumpEvents turns mouse and touches into pointer
// events (window y counts down; Input's counts up, so it is flipped, and window points are
// scaled to drawable pixels), keys, game controllers and the accelerometer into Input's
// states, and a resize into Screen::SetSize. Minimising the window or losing the focus is the
// application pausing: every behaviour gets OnApplicationPause(true), and (false) on return.
//
// The context asks for OpenGL 3.3 core; the renderer keeps to what OpenGL ES 3.0 also has.
// Screen::sleepTimeout is applied at each PumpEvents: kNeverSleep keeps the screen awake.
// A hidden window still renders (SDL_VIDEODRIVER=offscreen works without any X server): that
// is how a headless run takes a screenshot.

#include "engine/core/Math.h"

#include <memory>
#include <string>

namespace th {

class Engine;
class Input;

struct WindowSettings {
    std::string title = "Trailhaul";
    int width = 1280; // window points; the drawable may have more pixels on a high-density screen
    int height = 720;
    bool resizable = true;
    bool fullscreen = false; // the desktop's resolution, no mode change
    bool hidden = false;
    bool vsync = true;
    // Frames per second the window shows at most (Present waits for the due time): vsync where
    // the display honours it, else the game's own limiter. 0 is no cap, and no vsync either.
    int maxFps = 60;
};

class Window {
public:
    // Null, with the reason in `error`, when no window or no GL 3.3 context can be made.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads every pending event (see the top of this file). False once the player has closed
    // the window. `engine` may be null (no pause broadcast).
    bool PumpEvents(Input& input, Engine* engine);
    // Seconds of real time since the previous call (0 at the first); a long stop in the
    // background does not count, so the game does not jump when it comes back.
    double FrameSeconds();
    // Shows what the renderer drew this frame, once it is due under the frame cap.
    void Present();

    // Pixels the renderer draws into.
    int drawableWidth() const;
    int drawableHeight() const;
    // Minimised or without focus: the app may wait for events instead of running frames.
    bool applicationPaused() const { return paused_; }
    bool minimised() const { return minimised_; }
    // Blocks up to `ms` milliseconds for the next event (used while minimised).
    void WaitForEvent(int ms);
    void SetFullscreen(bool fullscreen);

    struct Impl;

private:
    explicit Window(std::unique_ptr<Impl> impl);
    void SetPaused(bool paused, Engine* engine);

    std::unique_ptr<Impl> impl_;
    bool paused_ = false;
    bool minimised_ = false;
    bool focused_ = true;
};

} // namespace th
