/*
 * Checks the asynchronous dependency check, the statuses it can be forced to report, and the
 * analytics event file. The fixture shortens the check through Settings and redirects the data
 * directory, and the tests wait for a result by polling in `Await`.
 */
#include "EngineFixture.h"

#include "engine/io/Settings.h"
#include "packages/appservices/Analytics.h"
#include "packages/appservices/App.h"
#include "packages/appservices/DependencyCheck.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace th::test {
namespace {

using namespace appservices;

class AppServicesTest : public EngineTest {
protected:
    AppServicesTest() {
        setenv("XDG_DATA_HOME", content.c_str(), 1);
        Settings::Set("appServices.checkSeconds", 0.01);
    }
    ~AppServicesTest() override {
        // Also drops any forced status, which would otherwise carry over into the next test.
        Settings::Clear();
        unsetenv("XDG_DATA_HOME");
    }
    // Polls with at least 1 ms between tries, up to 5000 times. The timeout is an EXPECT because
    // GoogleTest's ASSERT macros cannot be used in a function that returns a value.
    static DependencyStatus Await(const std::shared_ptr<PendingCheck>& check) {
        for (int i = 0; i < 5000 && !check->IsDone(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(check->IsDone());
        return check->Result();
    }
};

TEST_F(AppServicesTest, TheCheckCompletesOnAWorkerAndRunsItsContinuationThere) {
    auto main = std::this_thread::get_id();
    // Atomic because the worker writes them while this thread reads them.
    std::atomic<bool> ranElsewhere{false};
    std::atomic<bool> ran{false};
    auto check = CheckAndFixDependenciesAsync();
    check->ContinueWith([&](DependencyStatus s) {
        // Stored before `ran`, so once the loop below sees `ran` set, this value is final too.
        ranElsewhere = std::this_thread::get_id() != main;
        ran = s == DependencyStatus::Available;
    });
    EXPECT_EQ(Await(check), DependencyStatus::Available);
    // The check may count as done before its continuation has run, so that gets its own wait.
    for (int i = 0; i < 1000 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranElsewhere);
    // Attached after completion: runs at once, here.
    bool late = false;
    check->ContinueWith([&](DependencyStatus) { late = true; });
    EXPECT_TRUE(late);
}

TEST_F(AppServicesTest, AForcedStatusIsReportedByName) {
    Settings::Set("appServices.forceStatus", "UnavailableUpdaterequired");
    EXPECT_EQ(Await(CheckAndFixDependenciesAsync()), DependencyStatus::UnavailableUpdaterequired);
    EXPECT_STREQ(StatusName(DependencyStatus::UnavailableUpdaterequired), "UnavailableUpdaterequired");
    // A name that matches no status yields UnavailableInvalid, not a normal result.
    Settings::Set("appServices.forceStatus", "NoSuchStatus");
    EXPECT_EQ(Await(CheckAndFixDependenciesAsync()), DependencyStatus::UnavailableInvalid);
}

TEST_F(AppServicesTest, EventsAreJsonLinesOnceTheAppExists) {
    App::DefaultInstance();
    // The quote and the line break must be written as escapes: a raw line break would split the
    // event in two, and getline would return only its first half.
    Analytics::LogEvent("level_end", {{"eventAction", "said \"hi\"\n"}});
    Analytics::LogEvent("menu", {});
    std::ifstream in(Analytics::FilePath());
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    // Matches the tail of the line only, so fields written before "event" are not pinned down.
    EXPECT_NE(first.find(R"("event":"level_end","params":{"eventAction":"said \"hi\"\n"}})"), std::string::npos)
        << first;
    EXPECT_NE(second.find(R"("event":"menu","params":{}})"), std::string::npos) << second;
}

} // namespace
} // namespace th::test
