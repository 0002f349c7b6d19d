/*
 * Turns a scene name or resource path into a file path, then reads and parses that file into a
 * PrefabData. Both entry points share ReadJsonFile, which logs the cause and returns null at the
 * first step that fails, so a non-null result always holds a parsed root.
 */
#include "engine/core/ContentFile.h"

#include "engine/core/Log.h"
#include "engine/io/FileRead.h"
#include "engine/io/JsonParse.h"

#include <optional>

namespace th {

using nlohmann::json;

namespace {

std::shared_ptr<const PrefabData> ReadJsonFile(const std::string& file, bool isScene, const std::string& what,
                                               bool reportMissing = true) {
    std::string text;
    FileRead read = ReadWholeFile(file, kContentJsonLimit, text);
    if (read.status == FileRead::Status::Missing) {
        // Only absence can be silenced; a file that exists but cannot be read or parsed is logged
        // even with reportMissing false.
        if (reportMissing) Log::Error(what + ": " + file + " not found");
        return nullptr;
    }
    if (!read) {
        Log::Error("Cannot load " + file + ": it " + read.reason);
        return nullptr;
    }
    std::string error;
    std::optional<json> root = ParseJson(text, kContentJsonDepth, error);
    if (!root) {
        Log::Error("Cannot load " + file + ": " + error);
        return nullptr;
    }
    auto data = std::make_shared<PrefabData>();
    data->file = file;
    data->isScene = isScene;
    data->root = std::move(*root);
    return data;
}

} // namespace

// The explicit length 3 puts the null character into the refused set; without it the string would
// end before that character. "Menu" becomes <contentDir>/scenes/Menu.json, while "a/b" and even
// "a..b" are refused before any file is touched.
std::shared_ptr<const PrefabData> ReadSceneFile(const std::string& contentDir, const std::string& name) {
    // Names come from saves and the command line: one must never reach a file outside the
    // scenes folder (a settings file, a save).
    if (name.empty() || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos ||
        name.find("..") != std::string::npos) {
        Log::Error("No scene named \"" + name + "\": a scene name is a file name in " + contentDir +
                   "/scenes, without folders or \"..\"");
        return nullptr;
    }
    return ReadJsonFile(contentDir + "/scenes/" + name + ".json", true, "No scene named \"" + name + "\"");
}

std::shared_ptr<const PrefabData> ReadResourceFile(const std::string& contentDir, const std::string& path,
                                                   bool reportMissing) {
    return ReadJsonFile(contentDir + "/resources/" + path + ".json", false,
                        "Resources.Load: no resource at path \"" + path + "\"", reportMissing);
}

} // namespace th
