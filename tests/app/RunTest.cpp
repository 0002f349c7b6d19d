// The executable's contract: exit codes and messages for the ways it is started.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

struct Outcome {
    int status;
    std::string output;
};

Outcome Launch(const std::string& args, const std::string& env = "") {
    std::string command = env + " " TRAILHAUL_EXE " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string output;
    std::array<char, 4096> buffer;
    while (size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) output.append(buffer.data(), n);
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class RunTest : public ::testing::Test {
protected:
    RunTest() {
        dir = std::filesystem::temp_directory_path() /
              ("trailhaul-run-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "content/scenes");
        prefs = " --prefs " + (dir / "prefs.db").string();
    }
    ~RunTest() override { std::filesystem::remove_all(dir); }
    void Scene(const std::string& name, const std::string& json) {
        std::ofstream(dir / "content/scenes" / (name + ".json")) << json;
    }
    std::filesystem::path dir;
    std::string prefs;
};

TEST_F(RunTest, HeadlessFramesRunAndExitZero) {
    Outcome r = Launch("--headless --frames 10" + prefs);
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(RunTest, BadArgumentsPrintUsageAndExitTwo) {
    for (const char* args : {"--frobnicate", "--frames", "--frames -3", "--frames ten", "--fixed-dt 0",
                             "--frames 3 --seconds 1", "--mode Dusk", "--mission 41", "--screenshots",
                             "--screenshots shots"}) {
        Outcome r = Launch(std::string("--headless ") + args + prefs);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("usage: trailhaul"), std::string::npos) << args << ": " << r.output;
    }
}

TEST_F(RunTest, ASceneThatDoesNotMatchTheCodeStopsWithStatusTwo) {
    Scene("Broken", R"({"objects": [{"name": "Hud", "components": [{"type": "NoSuchThing"}]}]})");
    Outcome r = Launch("--headless --frames 5 --scene Broken --content " + (dir / "content").string() + prefs);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("Broken.json: object \"Hud\": unknown component \"NoSuchThing\""), std::string::npos)
        << r.output;
}

TEST_F(RunTest, AMissingSceneStopsWithStatusTwo) {
    Outcome r = Launch("--headless --frames 5 --scene Nowhere --content " + (dir / "content").string() + prefs);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("No scene named \"Nowhere\""), std::string::npos) << r.output;
}

TEST_F(RunTest, BrokenSettingsAreReportedAndTheGameRunsOn) {
    std::ofstream(dir / "bad-settings.json") << "{ not json";
    Outcome r = Launch("--headless --frames 3 --settings " + (dir / "bad-settings.json").string() + prefs);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("bad-settings.json is not valid JSON"), std::string::npos) << r.output;
}

// Opening a FIFO used to wait for a writer for ever; /dev/zero used to be read until memory ran
// out. Neither is a settings file: the argument is refused at once.
TEST_F(RunTest, SettingsThatAreNotARegularFileStopWithStatusTwo) {
    std::string fifo = (dir / "settings.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& settings : {fifo, std::string("/dev/zero")}) {
        // The timeout turns a regression into a failure rather than a hung test.
        Outcome r = Launch("--headless --frames 3 --settings " + settings + prefs, "exec timeout 20");
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("[error] Settings file " + settings + " is a "), std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(", not a regular file"), std::string::npos) << r.output;
    }
}

// The bot plays mission 1 through the menu's buttons from a fresh save, and refuses what a
// player could not choose.
TEST_F(RunTest, AutoplayCompletesAMissionAndRefusesLockedChoices) {
    std::ofstream(dir / "net.json") << R"({"net": {"reachability": "local"}})";
    std::string common = "--headless --autoplay --settings " + (dir / "net.json").string() + prefs;
    std::string env = "XDG_DATA_HOME=" + (dir / "data").string();
    Outcome played = Launch(common + " --mission 1 --mode Night --bike 0", env);
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find(R"({"mission":1,"mode":"Night","bike":0,"result":"completed","seconds":)"),
              std::string::npos)
        << played.output;
    EXPECT_NE(played.output.find(R"("balance":)"), std::string::npos) << played.output;

    Outcome locked = Launch(common + " --mission 5", env);
    EXPECT_EQ(locked.status, 2);
    EXPECT_NE(locked.output.find("Autoplay: mission 5 is locked"), std::string::npos) << locked.output;
    Outcome unowned = Launch(common + " --mission 1 --bike 3", env);
    EXPECT_EQ(unowned.status, 2);
    EXPECT_NE(unowned.output.find("Autoplay: bike 3 is not owned"), std::string::npos) << unowned.output;
}

// With a screenshot folder the bot saves what the player sees at each stage of its way.
TEST_F(RunTest, AutoplaySavesEachStageAsAScreenshot) {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::string(driver) == "dummy")
        GTEST_SKIP() << "no GL context on SDL's dummy video driver";
    std::ofstream(dir / "net.json") << R"({"net": {"reachability": "local"}})";
    auto shots = dir / "shots";
    Outcome r = Launch("--headless --autoplay --mission 1 --screenshots " + shots.string() + " --settings " +
                           (dir / "net.json").string() + prefs,
                       "SDL_VIDEODRIVER=offscreen XDG_DATA_HOME=" + (dir / "data").string());
    if (r.output.find("OpenGL") != std::string::npos && r.status == 2) GTEST_SKIP() << r.output;
    ASSERT_EQ(r.status, 0) << r.output;
    for (const char* stage : {"menu", "garage", "mode", "missions", "day", "completed"}) {
        std::ifstream png(shots / (std::string(stage) + ".png"), std::ios::binary);
        char magic[8] = {};
        png.read(magic, 8);
        EXPECT_EQ(std::string(magic + 1, 3), "PNG") << stage;
    }
}

TEST_F(RunTest, ASoakLogThatCannotBeOpenedStopsWithStatusTwo) {
    std::string log = (dir / "no-such-folder/soak.log").string();
    Outcome r = Launch("--headless --frames 3 --soak-log " + log + prefs);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("cannot open the soak log " + log + ": No such file or directory"),
              std::string::npos)
        << r.output;
}

std::map<std::string, std::string> SavedValues(const std::filesystem::path& prefs) {
    Outcome listed = Launch("", "exec " TRAILHAUL_PREFS_TOOL " " + prefs.string() + " list #");
    EXPECT_EQ(listed.status, 0) << listed.output;
    std::map<std::string, std::string> values;
    std::istringstream lines(listed.output);
    for (std::string line; std::getline(lines, line);) {
        size_t tab = line.find('\t');
        if (tab != std::string::npos) values[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return values;
}

// A full disk, made without root by a file size limit: the game keeps committing (the soak
// writer fills the write-ahead log within a few frames), so its later sets fail. Each failure
// is an error line naming the key, the mission still plays to its end, and the save keeps
// everything committed before, including every set that did return.
TEST_F(RunTest, AFullDiskFailsTheWritesWithAnErrorAndKeepsTheSave) {
    std::ofstream(dir / "net.json") << R"({"net": {"reachability": "local"}})";
    std::string common = "--headless --autoplay --settings " + (dir / "net.json").string() + prefs;
    Outcome first = Launch(common + " --mission 1");
    ASSERT_EQ(first.status, 0) << first.output;
    std::map<std::string, std::string> before = SavedValues(dir / "prefs.db");
    ASSERT_EQ(before["GameCoins"].rfind("int\t", 0), 0u) << "the first mission paid its coins";

    // The limit leaves room for the log's shared-memory index and a few commits. An ignored
    // SIGXFSZ turns an overlong write into an error, as a full disk gives.
    auto soakLog = dir / "soak.log";
    Outcome full = Launch(common + " --mission 2 --soak-log " + soakLog.string(),
                          "trap '' XFSZ; exec prlimit --fsize=40000");
    EXPECT_EQ(full.status, 0) << full.output;
    EXPECT_NE(full.output.find(R"("mission":2,"mode":"Day","bike":0,"result":"completed")"),
              std::string::npos)
        << full.output;
    EXPECT_NE(full.output.find("[error] Could not save preference \"GameCoins\": "), std::string::npos)
        << full.output;

    std::map<std::string, std::string> after = SavedValues(dir / "prefs.db");
    EXPECT_EQ(after["GameCoins"], before["GameCoins"]) << "the failed set left the saved value";
    for (const auto& [key, value] : before) EXPECT_TRUE(after.count(key)) << key << " is gone";
    std::ifstream log(soakLog);
    std::map<std::string, std::string> committed; // the last value logged for each key
    for (std::string key, type, value; log >> key >> type && std::getline(log >> std::ws, value);)
        committed[key] = type + "\t" + value;
    EXPECT_FALSE(committed.empty()) << "nothing was committed before the disk filled";
    for (const auto& [key, value] : committed)
        EXPECT_EQ(after[key], value) << key << " was committed before the disk filled";
}

TEST_F(RunTest, TheLogFileGetsTheLines) {
    auto log = dir / "game.log";
    Outcome r = Launch("--headless --frames 1 --scene Nowhere --log " + log.string() + " --content " +
                   (dir / "content").string() + prefs);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("[error] No scene named \"Nowhere\""), std::string::npos) << text;
}

} // namespace
