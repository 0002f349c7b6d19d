/*
 * Loads settings from a base JSON file and an optional override into one process-wide map that the
 * typed getters read. Each file is read, parsed and flattened into a map of its own, and merged
 * only if all of that succeeded. Load combines the files on the side and then replaces the shared
 * map, which also drops whatever Set had stored.
 */
#include "engine/io/Settings.h"

#include "engine/core/Log.h"
#include "engine/io/FileRead.h"
#include "engine/io/JsonParse.h"

#include <optional>

namespace th {
namespace {

using nlohmann::json;

// Keys longer than this are refused with their file: the game's own are a few dozen characters,
// and as every value stores its whole dotted key, long keys over many values would cost memory
// far beyond the file's size.
constexpr size_t kMaxKeyLength = 256;

using ValueMap = std::map<std::string, Settings::Value, std::less<>>;

// {"ads": {"appKey": "..."}} becomes "ads.appKey". `path` is one buffer for the whole walk,
// grown and cut back per level, so nothing but the stored keys grows with the nesting.
bool Flatten(const json& node, std::string& path, const std::string& file, ValueMap& out) {
    for (auto& [key, value] : node.items()) {
        size_t parentLength = path.size();
        if (!path.empty()) path += '.';
        // Copies just enough of the key to end one character over the limit, so an oversized key
        // is caught without being copied whole. With a 250-character parent the dot makes 251 and
        // up to 6 more are taken: a 5-character key ends at 256 and passes, a 6-character one at
        // 257 and fails. A 256-character parent plus the dot leaves a count of 0, so the
        // subtraction cannot wrap.
        path.append(key, 0, kMaxKeyLength + 1 - path.size());
        if (path.size() > kMaxKeyLength) {
            Log::Error("Settings file " + file + ": the key \"" + path.substr(0, 64) +
                       "...\" is longer than " + std::to_string(kMaxKeyLength) + " characters");
            return false;
        }
        if (value.is_object()) {
            if (!Flatten(value, path, file, out)) return false;
        } else if (value.is_string()) {
            out[path] = value.get<std::string>();
        } else if (value.is_boolean()) {
            out[path] = value.get<bool>();
        } else if (value.is_number()) {
            out[path] = value.get<double>();
        } else {
            // Arrays and null are skipped without failing the file, so a null in the override does
            // not remove the base value.
            Log::Warning("Settings file " + file + ": \"" + path + "\" is neither text, number nor boolean");
        }
        path.resize(parentLength);
    }
    return true;
}

Settings::LoadResult ReadInto(const std::string& file, ValueMap& out) {
    std::string text;
    FileRead read = ReadWholeFile(file, kSettingsFileLimit, text);
    if (!read) {
        Log::Error("Settings file " + read.Error());
        bool refused =
            read.status == FileRead::Status::NotRegular || read.status == FileRead::Status::TooLarge;
        return {false, refused};
    }
    std::string error;
    std::optional<json> doc = ParseJson(text, kSettingsJsonDepth, error);
    if (!doc) {
        Log::Error("Settings file " + file + " is " + error);
        return {false, false};
    }
    if (!doc->is_object()) {
        Log::Error("Settings file " + file + " must hold a JSON object");
        return {false, false};
    }
    // A file is taken whole or not at all.
    ValueMap values;
    std::string path;
    if (!Flatten(*doc, path, file, values)) return {false, false};
    // Merging goes by dotted key: an override holding only ads.appKey replaces that value,
    // whatever its type, and leaves other ads keys alone.
    for (auto& [key, value] : values)
        out[key] = std::move(value);
    return {};
}

template <class T> T Typed(std::string_view key, const T& fallback, const char* kind,
                           const std::map<std::string, Settings::Value, std::less<>>& values) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    // The stored type must match exactly: the text "5" asked for as a number gives the fallback.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    Log::Warning("Setting \"" + std::string(key) + "\" is not " + kind + "; using the default");
    return fallback;
}

} // namespace

std::map<std::string, Settings::Value, std::less<>>& Settings::Values() {
    static std::map<std::string, Value, std::less<>> values;
    return values;
}

Settings::LoadResult Settings::Load(const std::string& baseFile, const std::string& overrideFile) {
    ValueMap values;
    LoadResult result = ReadInto(baseFile, values);
    if (!overrideFile.empty()) {
        LoadResult over = ReadInto(overrideFile, values);
        // overrideOk tells the two failures apart: a bad base with a good override gives ok false
        // but overrideOk true, and the override's values are still stored.
        result = {result.ok && over.ok, result.refused || over.refused, over.ok};
    }
    Values() = std::move(values);
    return result;
}

std::string Settings::GetString(std::string_view key, const std::string& fallback) {
    return Typed<std::string>(key, fallback, "a text", Values());
}

double Settings::GetNumber(std::string_view key, double fallback) {
    return Typed<double>(key, fallback, "a number", Values());
}

bool Settings::GetBool(std::string_view key, bool fallback) {
    return Typed<bool>(key, fallback, "true or false", Values());
}

bool Settings::Has(std::string_view key) { return Values().find(key) != Values().end(); }

void Settings::Set(std::string_view key, Value value) { Values()[std::string(key)] = std::move(value); }

void Settings::Clear() { Values().clear(); }

} // namespace th
