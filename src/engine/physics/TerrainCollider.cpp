/*
 * Holds a height grid that comes either from code through SetHeights or from a JSON file named by
 * heightmap_. LoadHeightmap reads the file when the name differs from the one last loaded, so
 * repeated calls cost nothing after a success.
 */
#include "engine/physics/TerrainCollider.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/io/FileRead.h"
#include "engine/io/JsonParse.h"

#include <nlohmann/json.hpp>

#include <optional>

namespace th {

void TerrainCollider::SetHeights(int width, int depth, std::vector<float> heights) {
    width_ = width;
    depth_ = depth;
    heights_ = std::move(heights);
    // Forgetting both names makes LoadHeightmap return early, so a file cannot overwrite the grid
    // given here.
    heightmap_.clear();
    loadedHeightmap_.clear();
    Changed();
}

void TerrainCollider::SetCellSize(float metres) {
    cellSize_ = metres;
    Changed();
}

bool TerrainCollider::LoadHeightmap() {
    // No name counts as success: the inline samples stand.
    if (heightmap_.empty() || heightmap_ == loadedHeightmap_) return true;
    std::string file = Engine::Current().contentDir() + "/heightmaps/" + heightmap_ + ".json";
    std::string where = "TerrainCollider on " + gameObject().name() + ": heightmap " + file;
    std::string text;
    if (FileRead read = ReadWholeFile(file, kContentJsonLimit, text); !read) {
        Log::Error(where + " " + read.reason);
        return false;
    }
    std::string error;
    std::optional<nlohmann::json> parsed = ParseJson(text, kContentJsonDepth, error);
    if (!parsed) {
        Log::Error(where + " is " + error);
        return false;
    }
    const nlohmann::json& j = *parsed;
    if (!j.is_object()) {
        Log::Error(where + " is not a JSON object");
        return false;
    }
    auto integer = [&](const char* key, int& out) {
        auto it = j.find(key);
        // A number written as 3.0 is a float to the JSON library and is refused.
        if (it == j.end() || !it->is_number_integer()) return false;
        out = it->get<int>();
        return true;
    };
    int w = 0, d = 0;
    auto heights = j.find("heights");
    if (!integer("width", w) || !integer("depth", d) || heights == j.end() || !heights->is_array()) {
        Log::Error(where + " needs \"width\", \"depth\" (integers) and \"heights\" (a list of numbers)");
        return false;
    }
    std::vector<float> samples;
    samples.reserve(heights->size());
    for (auto& h : *heights) {
        if (!h.is_number()) {
            Log::Error(where + ": \"heights\" must hold numbers only");
            return false;
        }
        samples.push_back(h.get<float>());
    }
    // Members change only after the whole file has passed, so a failure keeps the previous grid.
    // loadedHeightmap_ also stays as it was then, and the next call tries the file again.
    width_ = w;
    depth_ = d;
    heights_ = std::move(samples);
    loadedHeightmap_ = heightmap_;
    return true;
}

void TerrainCollider::Reflect(Fields& f) {
    Collider::Reflect(f);
    f("width", width_);
    f("depth", depth_);
    f("cellSize", cellSize_);
    f("heights", heights_);
    f("heightmap", heightmap_);
}

} // namespace th
