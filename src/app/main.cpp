// trailhaul: opens the save store, the engine and the start-up scene, then runs frames until
// the game quits or the requested frames or seconds have run.

#include "CommandLine.h"

#include "AdOverlay.h"
#include "Autoplay.h"
#include "SaveSoakWriter.h"

#include "engine/Runtime.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/net/UrlOpener.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/QualityChoice.h"
#include "engine/net/WebRequest.h"
#include "game/GameComponents.h"
#include "game/state/Progress.h"
#include "engine/core/Task.h"
#include "packages/PackageComponents.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace {

constexpr const char* kStartScene = "Startup";

std::string DefaultContentDir() {
    if (const char* env = std::getenv("TRAILHAUL_CONTENT"); env && *env) return env;
    return TRAILHAUL_DEFAULT_CONTENT;
}

} // namespace

int main(int argc, char** argv) {
    using namespace th;
    std::string error;
    auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!parsed) {
        std::fprintf(stderr, "trailhaul: %s\n%s", error.c_str(), Usage());
        return 2;
    }
    const CommandLine& cl = *parsed;
    if (!cl.logFile.empty() && !Log::SetFile(cl.logFile)) return 2;

    if (!cl.autoplay && (cl.mission || cl.bike || !cl.mode.empty() || !cl.screenshotDir.empty() ||
                         !cl.driver.empty() || cl.seed)) {
        std::fprintf(
            stderr,
            "trailhaul: --mission, --bike, --mode, --driver, --seed and --screenshots go with --autoplay\n%s",
            Usage());
        return 2;
    }
    if (!cl.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(cl.screenshotDir, ec);
        if (ec) {
            std::fprintf(stderr, "trailhaul: the folder %s cannot be made: %s\n", cl.screenshotDir.c_str(),
                         ec.message().c_str());
            return 2;
        }
    }

    EngineOptions options;
    options.contentDir = cl.contentDir.empty() ? DefaultContentDir() : cl.contentDir;
    options.deterministicLoads = cl.headless;
    if (cl.seed) options.seed = *cl.seed;
    LineRenderer::debugDraw = cl.debugDraw;
    // Missing or broken shipped settings are logged; the features that need them say so when used.
    // A settings file the player names must be usable: running on without it would look as if its
    // values were taken. A path that names no settings file at all (a FIFO, a device, a folder, a
    // file over the size limit) is a bad argument, shipped or not.
    const std::string shippedSettings = options.contentDir + "/settings.json";
    if (Settings::LoadResult loaded = Settings::Load(shippedSettings, cl.settingsFile);
        !loaded.overrideOk || loaded.refused) {
        std::fprintf(stderr, "trailhaul: the settings file %s cannot be used (see the error above)\n",
                     (loaded.overrideOk ? shippedSettings : cl.settingsFile).c_str());
        return 2;
    }
    // The app-services stand-in takes a little real time to answer; headless frames run far
    // faster than real time, so there it answers at once unless a setting says otherwise.
    if (cl.headless && !Settings::Has("appServices.checkSeconds")) Settings::Set("appServices.checkSeconds", 0.0);
    Prefs::Use(Prefs::Open(cl.prefsFile.empty() ? Prefs::DefaultPath() : cl.prefsFile).prefs);
    // A headless run never starts a browser; it logs and records the addresses instead.
    if (cl.headless) UrlOpener::SetBackend(std::make_shared<RecordingUrlOpener>());
    int exitCode = 0;
    {
        // A window brings sound; without a device the game runs on silent.
        std::unique_ptr<AudioBackend> sound;
        if (!cl.headless) sound = MixerAudioBackend::Open(options.contentDir + "/sounds");
        Runtime runtime(options, std::move(sound));
        Engine& engine = runtime.engine;
        RegisterPackageComponents(engine.registry());
        RegisterGameComponents(engine.registry());
        bool drawn = !cl.headless || !cl.screenshotFile.empty() || !cl.screenshotDir.empty();
        if (drawn) {
            // A headless screenshot renders into a hidden window: with SDL_VIDEODRIVER=offscreen
            // that needs no display at all.
            WindowSettings window;
            window.hidden = cl.headless;
            window.fullscreen = Settings::GetBool("window.fullscreen");
            RenderSettings render = RenderSettings::FromSettings(options.contentDir);
            // The player's picture quality from the settings panel wins over the setting's.
            QualityChoice::Set(Progress::Quality());
            render.keepFrames = !cl.screenshotFile.empty() || !cl.screenshotDir.empty();
            window.maxFps = render.maxFps;
            std::string error;
            if (!runtime.OpenWindow(window, render, error)) {
                std::fprintf(stderr, "trailhaul: %s\n", error.c_str());
                drawn = false;
                exitCode = 2;
            }
        }
        std::optional<AdOverlay> adOverlay;
        std::optional<Autoplay> autoplay;
        if (cl.autoplay) {
            autoplay.emplace(
                AutoplayChoice{cl.mission, cl.mode, cl.bike, cl.screenshotDir, cl.driver == "human"},
                runtime.renderer.get());
            engine.AddSystem(&*autoplay);
        }
        if (runtime.renderer) engine.AddSystem(&adOverlay.emplace(runtime.ui));
        SaveSoakWriter soakWriter;
        if (!cl.soakLog.empty()) {
            std::string soakError;
            if (soakWriter.Open(cl.soakLog, soakError)) {
                engine.AddSystem(&soakWriter);
            } else {
                std::fprintf(stderr, "trailhaul: %s\n", soakError.c_str());
                exitCode = 2;
            }
        }
        std::string scene = cl.scene.empty() ? kStartScene : cl.scene;
        if (exitCode != 0 || !engine.OpenScene(scene)) {
            exitCode = 2;
        } else {
            long frame = 0;
            auto more = [&] {
                if (engine.quitRequested()) return false;
                if (cl.frames) return frame < *cl.frames;
                if (cl.seconds) return engine.realTime() + 1e-9 < *cl.seconds;
                return true;
            };
            Window* window = cl.headless ? nullptr : runtime.window.get();
            while (more()) {
                if (window) {
                    if (!window->PumpEvents(runtime.input, &engine)) break;
                    if (window->minimised()) {
                        // Nothing to show and nobody playing: wait instead of spinning.
                        window->WaitForEvent(100);
                        continue;
                    }
                    engine.Step(window->FrameSeconds());
                    window->Present();
                } else {
                    engine.Step(cl.fixedDt);
                }
                ++frame;
            }
            // A bot run that ended before its result still owes its line.
            if (autoplay) autoplay->Finish();
            exitCode = engine.exitCode();
            if (!cl.screenshotFile.empty() && runtime.renderer && !runtime.renderer->SaveScreenshot(cl.screenshotFile) &&
                exitCode == 0)
                exitCode = 2;
        }
        if (adOverlay) engine.RemoveSystem(&*adOverlay);
        engine.RemoveSystem(&soakWriter);
    }
    WebRequest::AbortAll();
    // A spreadsheet sync still on its worker ends once its request is aborted; let it write its
    // last log line before the log closes.
    WaitForBackgroundWork(std::chrono::seconds(2));
    Prefs::Use(nullptr);
    Log::CloseFile();
    return exitCode;
}
