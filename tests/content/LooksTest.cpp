// What the shipped world looks like comes from its files: every MeshRenderer in a scene or a
// prefab names its material (a colour, and a texture that exists), and every solid collider
// has a mesh on its object, so nothing is left to the renderer's plain stand-in shapes (the
// terrain takes the scene's ground colour).

#include "ShippedGameTest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace th::test {
namespace {

using nlohmann::json;

// Parses each .json file below the shipped scenes and resources folders and walks its object tree
// down through the children. The walk only collects into one shared Finding, naming each offender
// by file and object path. The checks on the lists come after the last file, so one run reports
// all kinds of problem together.
struct Finding {
    std::vector<std::string> unmaterialled, badTexture, outOfRange, bare;
    int renderers = 0;
};

void Visit(const json& node, const std::string& where, Finding& out) {
    if (!node.is_object()) return;
    std::string here = where + "/" + node.value("name", std::string("?"));
    bool mesh = false, solid = false;
    for (const json& c : node.value("components", json::array())) {
        std::string type = c.value("type", "");
        if (type == "MeshRenderer") {
            mesh = true;
            ++out.renderers;
            const json* colour = c.contains("color") ? &c["color"] : nullptr;
            // A colour counts only as an array of four whose last number, the alpha, is above 0.
            // The size is tested first so that [3] is not read from a shorter array.
            if (!colour || !colour->is_array() || colour->size() != 4 || (*colour)[3].get<double>() <= 0)
                out.unmaterialled.push_back(here);
            std::string texture = c.value("texture", "");
            if (!texture.empty() &&
                !std::filesystem::exists(GameTest::ShippedContent() + "/textures/" + texture + ".png"))
                out.badTexture.push_back(here + " (" + texture + ")");
            for (const char* unit : {"roughness", "emissive"})
                if (c.contains(unit) && !(c[unit].get<double>() >= 0 && c[unit].get<double>() <= 1))
                    out.outOfRange.push_back(here + " " + unit);
        }
        // The length test shuts out a type named just "Collider", which has 8 letters;
        // "BoxCollider" has 11 and passes.
        bool collider = type.size() > 8 && type.ends_with("Collider") && type != "TerrainCollider";
        if (collider && !c.value("isTrigger", false)) solid = true;
    }
    // Decided after the loop because the mesh may be listed before or after the collider. A mesh
    // on a child does not count for its parent.
    if (solid && !mesh) out.bare.push_back(here);
    for (const json& child : node.value("children", json::array()))
        Visit(child, here, out);
}

TEST(ShippedLooksTest, EveryRendererHasAMaterialAndEverySolidAMesh) {
    Finding found;
    for (const char* folder : {"scenes", "resources"})
        for (auto& entry : std::filesystem::recursive_directory_iterator(
                 std::filesystem::path(GameTest::ShippedContent()) / folder)) {
            if (entry.path().extension() != ".json") continue;
            // With exceptions off, malformed JSON comes back as a discarded value, so the assert
            // can name the file.
            json file = json::parse(std::ifstream(entry.path()), nullptr, false);
            ASSERT_FALSE(file.is_discarded()) << entry.path();
            std::string name = entry.path().filename().string();
            // A file with an "objects" list has many roots; without one, the whole file is a
            // single root object.
            if (file.contains("objects"))
                for (const json& o : file["objects"])
                    Visit(o, name, found);
            else
                Visit(file, name, found);
        }
    // Without this floor a walk that found nothing would leave the lists empty and pass.
    EXPECT_GT(found.renderers, 1000) << "the map alone has more: the walk missed the files";
    auto list = [](const std::vector<std::string>& v) {
        std::string s;
        for (size_t i = 0; i < v.size() && i < 10; ++i)
            s += "\n  " + v[i];
        return s;
    };
    EXPECT_TRUE(found.unmaterialled.empty()) << "renderers without a colour:" << list(found.unmaterialled);
    EXPECT_TRUE(found.badTexture.empty()) << "textures without a file:" << list(found.badTexture);
    EXPECT_TRUE(found.outOfRange.empty()) << "material values outside 0..1:" << list(found.outOfRange);
    EXPECT_TRUE(found.bare.empty()) << "solid colliders without a mesh:" << list(found.bare);
}

} // namespace
} // namespace th::test
