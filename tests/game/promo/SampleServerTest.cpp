// The sample server that scripts/play starts: the game's own sync, export read and poster
// downloads work against it as they would against the published spreadsheet.

#include "game/promo/API.h"
#include "game/promo/GameURL.h"

#include "WaitFor.h"

#include "engine/core/Log.h"
#include "engine/net/TextureRequest.h"
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace th::test {
namespace {

// Starts the server program as a child process for each test and stops it afterwards. No port is
// passed in; the server reports the one it uses through a file, which the constructor waits for
// before any request is made.
class SampleServerTest : public ::testing::Test {
protected:
    SampleServerTest() {
        // The process id keeps test processes running side by side apart. The directory is removed
        // after each test, so the next one cannot pick up an old port file.
        dir = std::filesystem::temp_directory_path() / ("trailhaul-promo-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        sample = std::string(TRAILHAUL_SOURCE_CONTENT) + "/promo-sample";
        std::string portFile = (dir / "port").string();
        std::vector<std::string> args{TRAILHAUL_PROMO_SERVER, "--root", sample, "--port-file", portFile};
        // These pointers lead into the strings of args, which must not change until the spawn. The
        // null pointer at the end is how the child finds the end of its arguments.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        EXPECT_EQ(posix_spawn(&server, argv[0], nullptr, nullptr, argv.data(), environ), 0);
        EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(portFile); })) << "the server did not start";
        std::ifstream(portFile) >> port;
    }
    ~SampleServerTest() override {
        // Without a child the id stays 0, and kill with 0 would signal the test's own process
        // group.
        if (server > 0) {
            kill(server, SIGTERM);
            int status = 0;
            waitpid(server, &status, 0);
            // The server has to end by itself with code 0; being killed by the signal does not
            // count.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the server stops cleanly on SIGTERM";
        }
        std::filesystem::remove_all(dir);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port); }
    nlohmann::json Sample() const { return nlohmann::json::parse(std::ifstream(sample + "/manifest.json"))["settings"]; }

    std::filesystem::path dir;
    std::string sample;
    pid_t server = 0;
    int port = 0;
};

TEST_F(SampleServerTest, TheSampleSpreadsheetGivesFourOtherGamesWithPostersThatDecode) {
    LogCapture log;
    GameURL list(Sample()["spreadsheetId"].get<std::string>(), "market://details?id=com.trailhaul.quadcargo");
    // Called directly on the test's thread, so the list is filled when it returns and no frames
    // are needed.
    API::Sync(list, Base());
    // The message is built only when the check fails, so front() is not called on an empty log.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Lines().front().text;
    EXPECT_EQ(list.gameName,
              (std::vector<std::string>{"Canyon Hauler", "Snow Plough Rush", "Night Freight", "Jungle Ferry"}));
    for (const std::string& poster : list.gameImageURL) {
        SCOPED_TRACE(poster);
        EXPECT_TRUE(poster.starts_with(Base() + "/posters/"));
        auto request = TextureRequest::Get(poster);
        ASSERT_TRUE(WaitFor([&] { return request->IsDone(); }));
        EXPECT_EQ(request->result(), WebResult::Success) << request->error();
    }
}

TEST_F(SampleServerTest, TheExportNamesAPosterOnTheServerAndUnknownAddressesAre404) {
    auto exported = WebRequest::Get(Base() + Sample()["exportPath"].get<std::string>());
    // Has the form of a valid feed path with another id, so the 404 shows that the server checks
    // the id as well.
    auto unknown = WebRequest::Get(Base() + "/feeds/worksheets/another/public/full");
    ASSERT_TRUE(WaitFor([&] { return exported->IsDone() && unknown->IsDone(); }));
    // The body ends in a line break, which the game's reader trims off the name.
    EXPECT_EQ(exported->text(), Base() + "/posters/canyon-hauler.png,market://details?id=com.trailhaul.canyonhauler,"
                                         "Canyon Hauler\n");
    EXPECT_EQ(unknown->responseCode(), 404);
}

} // namespace
} // namespace th::test
