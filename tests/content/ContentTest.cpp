// Every scene and every resource shipped in content/ loads with the game's components and
// without an error line, and every image it shows has its sprite file.

#include "ShippedGameTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/io/Settings.h"

#include <algorithm>
#include <cstdlib>

namespace th::test {
namespace {

std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> out;
    auto root = std::filesystem::path(GameTest::ShippedContent()) / folder;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root))
        if (entry.path().extension() == ".json") {
            auto relative = std::filesystem::relative(entry.path(), root);
            out.push_back(relative.replace_extension().string());
        }
    std::sort(out.begin(), out.end());
    return out;
}

// "name (object)" for each Image under `object`, active or not, whose sprite has no file.
void MissingSprites(const GameObject& object, std::vector<std::string>& out) {
    for (Image* image : object.GetComponents<Image>())
        if (!image->sprite.empty() &&
            !std::filesystem::exists(GameTest::ShippedContent() + "/sprites/" + image->sprite + ".png"))
            out.push_back(image->sprite + " (" + object.name() + ")");
    for (auto& child : object.children())
        MissingSprites(*child, out);
}

class ShippedContentTest : public ShippedGameTest {
protected:
    ShippedContentTest() {
        // As the app runs them: with the shipped settings, and the player's data in a folder
        // of the test's own.
        Settings::Load(ShippedContent() + "/settings.json");
        setenv("XDG_DATA_HOME", (content / "userdata").c_str(), 1);
    }
    ~ShippedContentTest() override {
        runtime.reset();
        Settings::Clear();
        unsetenv("XDG_DATA_HOME");
    }
};

TEST_F(ShippedContentTest, EveryResourceLoads) {
    auto resources = Files("resources");
    ASSERT_FALSE(resources.empty());
    for (auto& path : resources) {
        LogCapture log;
        EXPECT_TRUE(Resources::Load(path)) << path;
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << path;
    }
}

TEST_F(ShippedContentTest, EverySceneLoadsAndRunsASecond) {
    auto scenes = Files("scenes");
    ASSERT_FALSE(scenes.empty());
    for (auto& name : scenes) {
        LogCapture log;
        ASSERT_TRUE(engine().OpenScene(name)) << name;
        Seconds(1);
        EXPECT_EQ(log.Count(LogLevel::Error), 0) << name;
        for (auto& line : log.Lines())
            if (line.level == LogLevel::Error) ADD_FAILURE() << name << ": " << line.text;
        std::vector<std::string> missing;
        for (GameObject* root : engine().activeScene().RootObjects())
            MissingSprites(*root, missing);
        EXPECT_EQ(missing, std::vector<std::string>{}) << name << ": images without a sprite file";
    }
}

} // namespace
} // namespace th::test
