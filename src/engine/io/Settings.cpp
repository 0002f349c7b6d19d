#include "engine/io/Settings.h"

#include "engine/core/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace th {
namespace {

using nlohmann::json;

// {"ads": {"appKey": "..."}} becomes "ads.appKey".
void Flatten(const json& node, const std::string& prefix, const std::string& file,
             std::map<std::string, Settings::Value, std::less<>>& out) {
    for (auto& [key, value] : node.items()) {
        std::string path = prefix.empty() ? key : prefix + "." + key;
        if (value.is_object()) Flatten(value, path, file, out);
        else if (value.is_string()) out[path] = value.get<std::string>();
        else if (value.is_boolean()) out[path] = value.get<bool>();
        else if (value.is_number()) out[path] = value.get<double>();
        else Log::Warning("Settings file " + file + ": \"" + path + "\" is neither text, number nor boolean");
    }
}

bool ReadInto(const std::string& file, std::map<std::string, Settings::Value, std::less<>>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Settings file " + file + " not found");
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    try {
        doc = json::parse(text.str());
    } catch (const json::exception& e) {
        Log::Error("Settings file " + file + " is not valid JSON: " + e.what());
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("Settings file " + file + " must hold a JSON object");
        return false;
    }
    Flatten(doc, "", file, out);
    return true;
}

template <class T> T Typed(std::string_view key, const T& fallback, const char* kind,
                           const std::map<std::string, Settings::Value, std::less<>>& values) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    Log::Warning("Setting \"" + std::string(key) + "\" is not " + kind + "; using the default");
    return fallback;
}

} // namespace

std::map<std::string, Settings::Value, std::less<>>& Settings::Values() {
    static std::map<std::string, Value, std::less<>> values;
    return values;
}

bool Settings::Load(const std::string& baseFile, const std::string& overrideFile) {
    std::map<std::string, Value, std::less<>> values;
    bool ok = ReadInto(baseFile, values);
    if (!overrideFile.empty()) ok = ReadInto(overrideFile, values) && ok;
    Values() = std::move(values);
    return ok;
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
