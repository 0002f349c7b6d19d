// The executable's contract: exit codes and messages for the ways it is started.

#include "AsPlayer.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>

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
    // The bot's arguments, on a local network so the start-up screen does not wait for one.
    std::string AutoplayArgs() {
        std::ofstream(dir / "net.json") << R"({"net": {"reachability": "local"}})";
        return "--headless --autoplay --settings " + (dir / "net.json").string() + prefs;
    }
    std::string DataHome() const { return "XDG_DATA_HOME=" + (dir / "data").string(); }
    std::filesystem::path dir;
    std::string prefs;
};

TEST_F(RunTest, HeadlessFramesRunAndExitZero) {
    Outcome r = Launch("--headless --frames 10" + prefs);
    EXPECT_EQ(r.status, 0) << r.output;
}

TEST_F(RunTest, BadArgumentsPrintUsageAndExitTwo) {
    // --frames bounds the run should a bad --fixed-dt be taken: 1e-300 alone would never end.
    for (const char* args : {"--frobnicate",
                             "--frames",
                             "--frames -3",
                             "--frames ten",
                             "--fixed-dt 0",
                             "--frames 3 --seconds 1",
                             "--mode Dusk",
                             "--mission 41",
                             "--screenshots",
                             "--screenshots shots",
                             "--driver reckless",
                             "--driver Human",
                             "--seed -1",
                             "--seed 4294967296",
                             "--seed 1.5",
                             "--seed x",
                             "--driver human",
                             "--seed 3",
                             "--frames 3 --fixed-dt 1e-300",
                             "--frames 3 --fixed-dt 0.00009",
                             "--frames 3 --fixed-dt 1.5",
                             "--frames 3 --fixed-dt nan",
                             "--frames 3 --fixed-dt inf",
                             "--frames 3 --fixed-dt -0.01"}) {
        Outcome r = Launch(std::string("--headless ") + args + prefs);
        EXPECT_EQ(r.status, 2) << args;
        EXPECT_NE(r.output.find("usage: trailhaul"), std::string::npos) << args << ": " << r.output;
    }
}

// An empty value would otherwise read as the option not given (--log '' logging nowhere).
TEST_F(RunTest, AnEmptyValueIsRefusedNamingTheOption) {
    for (const char* option : {"--prefs", "--settings", "--content", "--scene", "--screenshot",
                               "--screenshots", "--log", "--soak-log", "--frames", "--seconds", "--fixed-dt",
                               "--mission", "--mode", "--bike", "--driver", "--seed"}) {
        Outcome r = Launch(std::string("--headless --frames 3 ") + option + " ''" + prefs);
        EXPECT_EQ(r.status, 2) << option;
        EXPECT_NE(
            r.output.find(std::string("trailhaul: ") + option + " needs a value, not an empty one\nusage:"),
            std::string::npos)
            << option << ": " << r.output;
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

TEST_F(RunTest, ASceneNameWithAFolderIsRefusedWithStatusTwo) {
    std::ofstream(dir / "content/settings.json") << R"({"objects": []})";
    Outcome r =
        Launch("--headless --frames 5 --scene ../settings --content " + (dir / "content").string() + prefs);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("No scene named \"../settings\": a scene name is a file name in"),
              std::string::npos)
        << r.output;
}

// The level prefab holds the mission's route: without it the mission must not play on.
TEST_F(RunTest, AMissingOrBrokenLevelPrefabStopsTheMissionWithStatusTwo) {
    Scene("Mission", R"({"objects": [{"name": "GameManager", "components": [{"type": "GameManager"}]}]})");
    auto level = dir / "content/resources/LevelMode/Level_1.json";
    for (const char* text : {"", "{ not json"}) {
        SCOPED_TRACE(*text ? "broken" : "missing");
        if (*text) {
            std::filesystem::create_directories(level.parent_path());
            std::ofstream(level) << text;
        }
        Outcome r =
            Launch("--headless --frames 5 --scene Mission --content " + (dir / "content").string() + prefs);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find(level.string()), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("[error] Mission 1 cannot start without its level LevelMode/Level_1\n"),
                  std::string::npos)
            << r.output;
    }
}

// A settings file the player names and that cannot be read stops the game, naming it; broken
// shipped settings are logged and the game runs on (the features that need them say so).
TEST_F(RunTest, ThePlayersSettingsMustBeReadableTheShippedOnesAreLogged) {
    std::ofstream(dir / "bad-settings.json") << "{ not json";
    const std::string broken = (dir / "bad-settings.json").string(),
                      missing = (dir / "no-settings.json").string();
    for (auto [file, logged] :
         {std::pair{broken, broken + " is not valid JSON"}, {missing, missing + " not found"}}) {
        Outcome r = Launch("--headless --frames 3 --settings " + file + prefs);
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(r.output.find("[error] Settings file " + logged), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("trailhaul: the settings file " + file + " cannot be used"),
                  std::string::npos)
            << r.output;
    }

    std::ofstream(dir / "content/settings.json") << "{ not json";
    Scene("Empty", R"({"objects": []})");
    Outcome shipped =
        Launch("--headless --frames 3 --scene Empty --content " + (dir / "content").string() + prefs);
    EXPECT_EQ(shipped.status, 0) << shipped.output;
    EXPECT_NE(shipped.output.find("settings.json is not valid JSON"), std::string::npos) << shipped.output;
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
    std::string common = AutoplayArgs(), env = DataHome();
    Outcome played = Launch(common + " --mission 1 --mode Night --bike 0", env);
    EXPECT_EQ(played.status, 0) << played.output;
    EXPECT_NE(played.output.find(R"({"mission":1,"mode":"Night","bike":0,"result":"completed","seconds":)"),
              std::string::npos)
        << played.output;
    EXPECT_NE(played.output.find(R"("balance":)"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find(R"("saved":true)"), std::string::npos) << played.output;

    Outcome locked = Launch(common + " --mission 5", env);
    EXPECT_EQ(locked.status, 2);
    EXPECT_NE(locked.output.find("Autoplay: mission 5 is locked"), std::string::npos) << locked.output;
    Outcome unowned = Launch(common + " --mission 1 --bike 3", env);
    EXPECT_EQ(unowned.status, 2);
    EXPECT_NE(unowned.output.find("Autoplay: bike 3 is not owned"), std::string::npos) << unowned.output;
}

// Runs of a mission in separate processes, each from a fresh save, end with every body in the
// same place to the bit, however long their start-ups took; another seed meets other traffic.
TEST_F(RunTest, AutoplayRepeatsBitForBitAndAnotherSeedMeetsOtherTraffic) {
    auto hashOf = [&](const std::string& save, const std::string& seed) {
        prefs = " --prefs " + (dir / (save + ".db")).string();
        Outcome r = Launch(AutoplayArgs() + " --mission 1" + seed, "XDG_DATA_HOME=" + (dir / save).string());
        EXPECT_EQ(r.status, 0) << r.output;
        // The line ends in 16 hex digits of hash.
        const std::string key = R"("hash":")";
        size_t at = r.output.find(key);
        if (at == std::string::npos || r.output.size() < at + key.size() + 19 ||
            r.output.compare(at + key.size() + 16, 3, "\"}\n") != 0) {
            ADD_FAILURE() << r.output;
            return std::string();
        }
        std::string hash = r.output.substr(at + key.size(), 16);
        EXPECT_EQ(hash.find_first_not_of("0123456789abcdef"), std::string::npos) << r.output;
        return hash;
    };
    std::string first = hashOf("first", "");
    ASSERT_EQ(first.size(), 16u);
    EXPECT_EQ(hashOf("again", " --seed 1"), first) << "the default seed is 1";
    EXPECT_NE(hashOf("other", " --seed 2"), first);
}

// A run that ends before the result still prints the line, with "result":"none" and what is
// known so far (the driver and seed chosen too; no bodies yet, so the hash of nothing), and
// does not read as a success. (How many frames the
// start-up takes depends on the wall clock, so only a run that ends in it is exact.)
TEST_F(RunTest, AutoplayOutOfFramesPrintsNoResultAndExitsTwo) {
    struct Case {
        const char *choice, *mode, *driver;
    };
    for (auto [choice, mode, driver] :
         {Case{"", "Day", R"("driver":"careful","seed":1)"},
          Case{" --mode Night", "Night", R"("driver":"careful","seed":1)"},
          Case{" --driver human --seed 4294967295", "Day", R"("driver":"human","seed":4294967295)"},
          Case{" --driver careful --seed 0", "Day", R"("driver":"careful","seed":0)"}}) {
        Outcome r = Launch(AutoplayArgs() + choice + " --frames 30", DataHome());
        EXPECT_EQ(r.status, 2) << r.output;
        EXPECT_NE(
            r.output.find(
                std::string(R"({"mission":1,"mode":")") + mode +
                R"(","bike":0,"result":"none","seconds":0.0,"earned":0,"balance":0,"saved":true,"frames":30,)"
                R"("metres":-1,"lost":"","stood":0.0,)" +
                driver + R"(,"hash":"cbf29ce484222325"})" + "\n"),
            std::string::npos)
            << r.output;
    }
}

// A save the player cannot write: the game says so once at start-up and plays from a copy of
// it, and the bot's line does not claim that the run was saved.
TEST_F(RunTest, AReadOnlySaveIsPlayedFromACopyAndTheRunIsUnsaved) {
    std::ofstream(dir / "net.json") << R"({"net": {"reachability": "local"}})";
    const std::string save = (dir / "save/prefs.db").string();
    const std::string tool = std::string(TRAILHAUL_PREFS_TOOL) + " " + save;
    ASSERT_EQ(std::system((tool + " set GameCoins int 5").c_str()), 0);
    th::test::GiveToPlayer(dir);
    std::filesystem::permissions(save, std::filesystem::perms(0444));
    // setpriv (util-linux) starts the game as the player, for whom the file's mode holds.
    std::string env = "XDG_DATA_HOME=" + (dir / "data").string();
    if (th::test::RunningAsRoot())
        env += " setpriv --reuid=" + std::to_string(th::test::kPlayerId) +
               " --regid=" + std::to_string(th::test::kPlayerId) + " --clear-groups";
    Outcome played = Launch("--headless --autoplay --mission 1 --settings " + (dir / "net.json").string() +
                                " --prefs " + save,
                            env);
    EXPECT_EQ(played.status, 0) << played.output;
    const std::string line =
        "Could not open preferences file " + save +
        ": it is read-only; playing from a copy of it, and nothing will be saved this run";
    ASSERT_NE(played.output.find(line), std::string::npos) << played.output;
    EXPECT_EQ(played.output.find(line, played.output.find(line) + 1), std::string::npos) << "said once";
    EXPECT_NE(played.output.find(R"("result":"completed")"), std::string::npos) << played.output;
    EXPECT_NE(played.output.find(R"("saved":false)"), std::string::npos) << played.output;
    int unlocked = std::system((tool + " get MissionUnlock_2 >/dev/null 2>&1").c_str());
    EXPECT_EQ(WEXITSTATUS(unlocked), 1) << "the file holds no unlock of mission 2";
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

// The picture quality the player chose in the settings wins over the settings file's when the
// renderer is made; auto, none, or one the game cannot read leaves the file's.
TEST_F(RunTest, ThePlayersPictureQualityWinsOverTheSettingsFile) {
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && std::string(driver) == "dummy")
        GTEST_SKIP() << "no GL context on SDL's dummy video driver";
    const std::string settings = (dir / "render.json").string();
    std::ofstream(settings) << R"({"render": {"quality": "medium"}})";
    const std::string save = (dir / "prefs.db").string();
    const std::string tool = std::string(TRAILHAUL_PREFS_TOOL) + " " + save;
    struct Case {
        const char* stored; // nullptr: none chosen
        const char* drawn;
    };
    for (Case c : {Case{nullptr, "medium"}, Case{"auto", "medium"}, Case{"high", "high"}, Case{"low", "low"},
                   Case{"ultra", "medium"}}) {
        const std::string label = c.stored ? c.stored : "none";
        ASSERT_EQ(std::system((tool + " reset >/dev/null").c_str()), 0);
        if (c.stored) {
            ASSERT_EQ(std::system((tool + " set Quality str " + c.stored).c_str()), 0);
        }
        Outcome r = Launch("--headless --frames 3 --screenshot " + (dir / "shot.png").string() +
                               " --settings " + settings + prefs,
                           "SDL_VIDEODRIVER=offscreen");
        if (r.output.find("OpenGL") != std::string::npos && r.status == 2) GTEST_SKIP() << r.output;
        EXPECT_EQ(r.status, 0) << label << "\n" << r.output;
        EXPECT_NE(r.output.find(std::string(", ") + c.drawn + " quality,"), std::string::npos)
            << label << "\n"
            << r.output;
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

// /dev/null and /dev/full are devices a log may go to; the full one fails every write, which
// is reported once while the console keeps every line.
TEST_F(RunTest, ALogThatCannotBeWrittenIsReportedOnce) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    Outcome full = Launch("--headless --frames 3 --log /dev/full" + prefs);
    EXPECT_EQ(full.status, 0) << full.output;
    const std::string report = "[error] Cannot write the log file /dev/full: No space left on device\n";
    size_t at = full.output.find(report);
    ASSERT_NE(at, std::string::npos) << full.output;
    EXPECT_EQ(full.output.find(report, at + 1), std::string::npos) << full.output;
    EXPECT_NE(full.output.find("\n[info] ", at), std::string::npos) << "later lines reach the console";

    Outcome null = Launch("--headless --frames 3 --log /dev/null" + prefs);
    EXPECT_EQ(null.status, 0) << null.output;
    EXPECT_EQ(null.output.find("log file"), std::string::npos) << null.output;
}

// A FIFO, with or without a reader, a socket and a folder cannot hold either log: each is
// refused at once, naming the path. The timeout keeps an open that blocks from hanging the suite.
TEST_F(RunTest, ALogThatIsNotAFileIsRefusedAtOnce) {
    auto fifo = dir / "fifo", socketPath = dir / "socket";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(socketPath.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, socketPath.c_str());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    for (auto [option, refusal] : {std::pair{"--log", "[error] Cannot open the log file "},
                                   {"--soak-log", "trailhaul: cannot open the soak log "}}) {
        auto expectRefused = [&, option = option, refusal = refusal](const std::filesystem::path& path,
                                                                     const std::string& kind) {
            Outcome r = Launch("--headless --frames 3 " + std::string(option) + " " + path.string() + prefs,
                               "exec timeout 10");
            EXPECT_EQ(r.status, 2) << option << " " << kind << ": " << r.output;
            EXPECT_NE(r.output.find(refusal + path.string() + ": it is " + kind + ", not a file\n"),
                      std::string::npos)
                << option << " " << kind << ": " << r.output;
        };
        expectRefused(fifo, "a FIFO");
        expectRefused(socketPath, "a socket");
        expectRefused(dir, "a folder");
        // With a reader the FIFO opens without blocking; it is still no file.
        int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0) << std::strerror(errno);
        expectRefused(fifo, "a FIFO");
        ::close(reader);
    }
    ::close(sock);
}

} // namespace
