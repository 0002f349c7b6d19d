#pragma once
// Everything a running game needs around the engine, made and wired in one place: the input
// state, widgets, animation, audio and physics systems. The app builds one; so do tests that
// run whole scenes. Later members are destroyed first, so the systems leave before the engine.

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/ui/UiNavigator.h"
#include "engine/ui/UiSystem.h"

#include <memory>
#include <string>

namespace th {

class Runtime {
public:
    // Headless runs and tests use the recording audio backend; a window brings a real one.
    explicit Runtime(EngineOptions options, std::unique_ptr<AudioBackend> audioBackend = nullptr);
    ~Runtime();

    // Opens the window (or a hidden one, for a headless screenshot) and the GL renderer, and
    // adds the renderer to the frame. False, with the reason in `error`, when either cannot be
    // made; the runtime then stays as it was (headless).
    bool OpenWindow(const WindowSettings& windowSettings, const RenderSettings& renderSettings, std::string& error);

    Engine engine;
    th::Input input;
    UiSystem ui{input};
    UiNavigator navigator{ui};
    std::unique_ptr<AudioBackend> audioBackend;
    AudioSystem audio;
    AnimationSystem animation;
    PhysicsSystem physics;
    // Null in headless runs. The renderer goes before the window: it needs the GL context.
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

} // namespace th
