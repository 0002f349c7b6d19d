/*
 * Turns a JSON file into a RoadNetwork in three stages: read the text, parse it, then collect both
 * path lists through ReadPaths. A failure at any stage fills error and gives no network, even if
 * one list was already read. Shape faults come back as false, while wrongly typed optional fields
 * throw out of ReadPaths and are caught in Load.
 */
#include "packages/traffic/RoadNetwork.h"

#include "engine/core/Log.h"
#include "engine/io/FileRead.h"
#include "engine/io/JsonParse.h"

#include <nlohmann/json.hpp>

namespace th::traffic {
namespace {

bool ReadPoint(const nlohmann::json& p, Vector3& out) {
    if (!p.is_array() || p.size() != 3) return false;
    // Types are checked before get<float>, and out is written only when all three are numbers.
    for (const auto& v : p)
        if (!v.is_number()) return false;
    out = {p[0].get<float>(), p[1].get<float>(), p[2].get<float>()};
    return true;
}

// Reads one list ("roads" or "footpaths"); false with `error` set when its shape is wrong.
bool ReadPaths(const nlohmann::json& root, const char* key, const std::string& file,
               std::vector<TrafficPath>& out, std::string& error) {
    auto list = root.find(key);
    // A missing list is allowed and leaves out empty, so a file may hold roads alone.
    if (list == root.end()) return true;
    if (!list->is_array()) {
        error = file + ": \"" + key + "\" must be a list";
        return false;
    }
    for (const auto& entry : *list) {
        auto points = entry.is_object() ? entry.find("points") : entry.end();
        if (!entry.is_object() || points == entry.end() || !points->is_array()) {
            error = file + ": every entry of \"" + key + "\" needs \"points\" (a list of [x, y, z])";
            return false;
        }
        // The fallback number counts the paths kept so far, not the entries: if the first road is
        // skipped, an unnamed second one is called "roads 0". value() throws when the field is
        // there with another type.
        std::string name = entry.value("name", std::string(key) + " " + std::to_string(out.size()));
        std::vector<Vector3> at;
        for (const auto& p : *points) {
            Vector3 v;
            if (!ReadPoint(p, v)) {
                error = file + ": a point of " + name + " is not [x, y, z]";
                return false;
            }
            at.push_back(v);
        }
        // TrafficPath needs at least one segment, so a short list must not reach its constructor.
        if (at.size() < 2) {
            Log::Warning(file + ": " + name + " has fewer than two points; no traffic on it");
            continue;
        }
        bool loop = entry.value("loop", false);
        float width = entry.value("width", 0.0f);
        out.emplace_back(std::move(name), std::move(at), loop, width);
    }
    return true;
}

} // namespace

std::optional<RoadNetwork> RoadNetwork::Load(const std::string& file, std::string& error) {
    std::string text;
    if (FileRead read = ReadWholeFile(file, kContentJsonLimit, text); !read) {
        error = read.Error();
        return std::nullopt;
    }
    std::string parseError;
    std::optional<nlohmann::json> parsed = ParseJson(text, kContentJsonDepth, parseError);
    if (!parsed) {
        error = file + " is " + parseError;
        return std::nullopt;
    }
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) {
        error = file + " is not a JSON object";
        return std::nullopt;
    }
    RoadNetwork network;
    try {
        if (!ReadPaths(root, "roads", file, network.roads, error) ||
            !ReadPaths(root, "footpaths", file, network.footpaths, error))
            return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // A "name", "loop" or "width" of the wrong type.
        error = file + ": " + e.what();
        return std::nullopt;
    }
    return network;
}

} // namespace th::traffic
