/*
 * Owns the SDL window and its OpenGL context, and links them to input, pausing and frame timing.
 * Open builds everything into an Impl or returns null with an error. After that PumpEvents drains
 * SDL's queue, offering events to DeviceInput first, FrameSeconds measures the time since the last
 * tick, and Present waits as FramePacer says before it swaps. The drawable size lives in Screen,
 * which UpdateSizes keeps current.
 */
#include "engine/platform/Window.h"

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInput.h"
#include "engine/platform/FramePacer.h"
#include "engine/ui/Screen.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace th {
namespace {
// A clock that never steps back, because FramePacer subtracts one reading from another. Only
// differences mean anything.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    platform::DeviceInput devices;
    // A placeholder without cap or vsync; Open replaces it once the refresh rate and the driver's
    // answer are known.
    platform::FramePacer pacer{0, 0, false};
    // Zero means no tick yet, which makes the first FrameSeconds return 0.
    Uint64 lastTick = 0;
    bool closed = false;
    int appliedSleep = 0; // none of Screen's values: the first pump applies the setting

    // The game asks for the screen never to dim (a driving game is watched more than touched);
    // SDL can only keep it awake or leave it to the device, so a number of seconds does the latter.
    void ApplySleepTimeout() {
        int wanted = Screen::sleepTimeout();
        // Runs on every pump, so SDL is called only when the setting has changed.
        if (wanted == appliedSleep) return;
        appliedSleep = wanted;
        if (wanted == Screen::kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }

    // Order matters: devices close while their subsystems still run, the context goes before its
    // window, and SDL's subsystems quit last. The null checks serve an Open that failed halfway
    // and drops a partly filled Impl.
    ~Impl() {
        devices.Close();
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    }

    void UpdateSizes() {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &pw, &ph);
        // Keeps the last good sizes, so Screen never gets a zero size from here.
        if (pw <= 0 || ph <= 0) return; // minimised
        // A window 800 points wide with 1600 pixels gives a scale of 2. A zero window size falls
        // back to 1 instead of dividing by zero.
        devices.SetScale(w > 0 ? float(pw) / float(w) : 1, h > 0 ? float(ph) / float(h) : 1);
        devices.SetDrawableWidth(pw);
        devices.SetDrawableHeight(ph);
        Screen::SetSize(pw, ph);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because unique_ptr needs the complete Impl to destroy it.
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& error) {
    // Touches come as finger events and the mouse as mouse events; no copies either way.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Keeps a phone's accelerometer from appearing as a joystick; DeviceInput reads it as a
    // sensor. The hints are set before the subsystems start so that they apply from the beginning.
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    // Pads and sensors are optional; a machine without them still gets a window.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_InitSubSystem(SDL_INIT_SENSOR);

    // From here on, an early return cleans up through Impl's destructor.
    auto impl = std::make_unique<Impl>();
    // SDL reads these attributes while creating the window and the context, so they have to be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    flags |= s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    impl->window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width,
                                    s.height, flags);
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("cannot make an OpenGL 3.3 context: ") + SDL_GetError();
        return nullptr;
    }
    // The swap interval belongs to the current context, so this must come before the vsync calls.
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // Adaptive vsync first (a late frame shows at once instead of waiting a whole refresh).
    bool vsync = s.vsync && !s.hidden && s.maxFps != 0 &&
                 (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    // Reached with vsync off, a hidden window, no frame cap, or a driver that refused both
    // intervals. Zero is set explicitly, as a driver's default may be to wait.
    if (!vsync) SDL_GL_SetSwapInterval(0);
    SDL_DisplayMode mode{};
    // A failed query gives 0, which FramePacer takes as 60 Hz.
    int refreshHz = SDL_GetWindowDisplayMode(impl->window, &mode) == 0 ? mode.refresh_rate : 0;
    impl->pacer = platform::FramePacer(s.maxFps, refreshHz, vsync);
    impl->devices.OpenSensors();
    // Must come before the log line below, which reads the size back from Screen.
    impl->UpdateSizes();
    Log::Info("Window " + std::to_string(Screen::width()) + "x" + std::to_string(Screen::height()) + " (" +
              SDL_GetCurrentVideoDriver() + "), " +
              (s.maxFps == 0 ? std::string("no frame cap")
                             : "at most " + std::to_string(s.maxFps) + " frames per second" +
                                   (vsync ? ", vsync on" : ", vsync off")));
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

int Window::drawableWidth() const {
    return Screen::width();
}
int Window::drawableHeight() const {
    return Screen::height();
}

void Window::SetPaused(bool paused, Engine* engine) {
    // Only a change gets through, so the engine hears of each pause or resume once, however often
    // this is called. The state is recorded even when engine is null.
    if (paused == paused_) return;
    paused_ = paused;
    Log::Info(paused ? "Application paused" : "Application resumed");
    if (engine) engine->BroadcastApplicationPause(paused);
}

// Returns false once SDL_QUIT has been seen, and on later calls too, since closed is never reset.
bool Window::PumpEvents(Input& input, Engine* engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (impl_->devices.Handle(e, input)) continue;
        switch (e.type) {
        case SDL_QUIT:
            impl_->closed = true;
            break;
        // On a phone, going to the background counts as being minimised, so both share one flag
        // and pause the same way.
        case SDL_APP_WILLENTERBACKGROUND:
            minimised_ = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            minimised_ = false;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                impl_->UpdateSizes();
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimised_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimised_ = false;
                // Read again because UpdateSizes skips the empty sizes of a minimised window.
                impl_->UpdateSizes();
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
    }
    impl_->devices.PollSensors(input);
    impl_->ApplySleepTimeout();
    // Decided once the queue is empty, so focus lost and regained within one pump broadcasts
    // nothing. Either cause alone is enough to pause.
    SetPaused(minimised_ || !focused_, engine);
    return !impl_->closed;
}

double Window::FrameSeconds() {
    Uint64 now = SDL_GetPerformanceCounter();
    double seconds =
        impl_->lastTick ? double(now - impl_->lastTick) / double(SDL_GetPerformanceFrequency()) : 0;
    // Updated even while minimised, when the result is 0, so the time spent away does not arrive
    // as one huge step on return.
    impl_->lastTick = now;
    return minimised_ ? 0 : seconds;
}

// Sleeps until an event comes or ms runs out. Passing null leaves the event queued for PumpEvents,
// and resetting lastTick keeps the wait out of the next FrameSeconds.
void Window::WaitForEvent(int ms) {
    SDL_WaitEventTimeout(nullptr, ms);
    impl_->lastTick = SDL_GetPerformanceCounter();
}

void Window::Present() {
    platform::FramePacer& pacer = impl_->pacer;
    // A plain sleep: Linux wakes within a fraction of a millisecond, and the due times the pacer
    // keeps absorb that, so no core is spent spinning.
    double wait = pacer.WaitBeforeSwap(SteadySeconds());
    // When the pacer limits at 60 frames per second, a call 10 ms after the previous due time
    // waits about 6.7 ms. WaitBeforeSwap also moves the due time on, so it must be called once per
    // frame.
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    SDL_GL_SwapWindow(impl_->window);
    // The clock is read again after the swap, since time blocked in it is what shows vsync
    // working. At 60 Hz, swaps less than about 8.3 ms apart count against it.
    if (pacer.Swapped(SteadySeconds()))
        Log::Info("Vsync is not honoured on this display; the game caps frames at " +
                  std::to_string(pacer.maxFps()) + " per second itself");
}

void Window::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Refreshes the sizes at once instead of waiting for the size event in the next pump.
    impl_->UpdateSizes();
}

} // namespace th
