// trailhaul: opens the save store, the engine and the start-up scene, then runs frames until
// the game quits or the requested frames or seconds have run.

#include "CommandLine.h"

#include "engine/Runtime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/io/Settings.h"
#include "engine/net/UrlOpener.h"
#include "engine/render/LineRenderer.h"
#include "engine/net/WebRequest.h"
#include "game/GameComponents.h"
#include "packages/PackageComponents.h"

#include <cstdio>
#include <cstdlib>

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

    // Features that later builds add; refusing them is better than silently ignoring them.
    const char* unavailable = nullptr;
    if (!cl.headless) unavailable = "a window (run with --headless)";
    else if (cl.autoplay) unavailable = "--autoplay";
    else if (!cl.screenshotFile.empty()) unavailable = "--screenshot";
    else if (cl.mission || cl.bike || !cl.mode.empty()) unavailable = "--mission, --bike and --mode (they go with --autoplay)";
    if (unavailable) {
        std::fprintf(stderr, "trailhaul: this build does not offer %s yet\n%s", unavailable, Usage());
        return 2;
    }

    EngineOptions options;
    options.contentDir = cl.contentDir.empty() ? DefaultContentDir() : cl.contentDir;
    options.deterministicLoads = cl.headless;
    LineRenderer::debugDraw = cl.debugDraw;
    // Missing or broken settings are logged; the features that need them say so when used.
    Settings::Load(options.contentDir + "/settings.json", cl.settingsFile);
    Prefs::Use(Prefs::Open(cl.prefsFile.empty() ? Prefs::DefaultPath() : cl.prefsFile).prefs);
    // A headless run never starts a browser; it logs and records the addresses instead.
    if (cl.headless) UrlOpener::SetBackend(std::make_shared<RecordingUrlOpener>());
    int exitCode = 0;
    {
        Runtime runtime(options);
        Engine& engine = runtime.engine;
        RegisterPackageComponents(engine.registry());
        RegisterGameComponents(engine.registry());
        std::string scene = cl.scene.empty() ? kStartScene : cl.scene;
        if (!engine.OpenScene(scene)) {
            exitCode = 2;
        } else {
            long frame = 0;
            auto more = [&] {
                if (engine.quitRequested()) return false;
                if (cl.frames) return frame < *cl.frames;
                if (cl.seconds) return engine.realTime() + 1e-9 < *cl.seconds;
                return true;
            };
            while (more()) {
                engine.Step(cl.fixedDt);
                ++frame;
            }
            exitCode = engine.exitCode();
        }
    }
    WebRequest::AbortAll();
    Prefs::Use(nullptr);
    Log::CloseFile();
    return exitCode;
}
