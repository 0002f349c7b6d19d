// A settings file of any content (content/settings.json, or the file given with --settings),
// read and flattened into its dotted keys.

#include "FuzzScratch.h"

#include "engine/core/Log.h"
#include "engine/io/Settings.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    th::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static th::fuzz::Scratch scratch("settings");
    static const std::filesystem::path file = scratch.Fresh() / "settings.json";
    th::fuzz::Scratch::Write(file, data, size);
    th::Settings::Load(file.string());
    // Reads of each type, as the game's features make them.
    th::Settings::GetString("ads.appKey");
    th::Settings::GetNumber("render.resolutionScale", 1);
    th::Settings::GetBool("window.fullscreen");
    th::Settings::Clear();
    return 0;
}
