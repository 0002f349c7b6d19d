// The feed client against a misbehaving server, queried from a worker as the game's sync does:
// every fault ends the query in a SheetsError whose message (the line the sync logs) says what
// went wrong, while the frames go on.

#include "packages/sheets/SheetsService.h"

#include "engine/core/Task.h"

#include "EngineFixture.h"
#include "LoopbackServer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace th::sheets {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;

const std::string kFeed = "/feeds/worksheets/SHEETID/public/full";

struct Fault {
    // Becomes the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores, as GoogleTest requires.
    const char* name;
    std::function<void(LoopbackServer&)> serve;
    // Off for the silent server, so that the total timeout is what ends it.
    bool lowSpeedCheck;
    SheetsErrorKind kind;
    std::string messagePart;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// Fault would show as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

const Fault kFaults[] = {
    {"NoAnswer", [](LoopbackServer& s) { s.NoAnswer(kFeed); }, false, SheetsErrorKind::Network, "timed out"},
    {"SlowTrickle", [](LoopbackServer& s) { s.Trickle(kFeed, std::string(2000, '<'), 20ms); }, true,
     SheetsErrorKind::Network, "too slow"},
    {"TruncatedBody", [](LoopbackServer& s) { s.Truncated(kFeed, 4000, "<?xml version='1.0'?><feed"); }, true,
     SheetsErrorKind::Network, "bytes remaining"},
    {"HtmlInsteadOfXml",
     [](LoopbackServer& s) {
         s.Serve(kFeed,
                 {200, "application/atom+xml", "<!DOCTYPE html><html><body>Sign in</body></html>", {}});
     },
     true, SheetsErrorKind::NotAFeed, "sent an HTML page"},
    {"ServerError",
     [](LoopbackServer& s) {
         s.Serve(kFeed, {500, "text/plain", "backend unavailable", {}});
     },
     true, SheetsErrorKind::Http, "answered HTTP/1.1 500 Internal Server Error: backend unavailable"},
    {"EndlessBody", [](LoopbackServer& s) { s.Endless(kFeed); }, true, SheetsErrorKind::NotAFeed,
     "sent a body the client cannot take: The body is larger than the limit of 1048576 bytes"},
};

// Written by the routine, read by the test. An empty error means that no SheetsError was caught,
// and kind then still has its default, so error has to be checked first.
struct Outcome {
    bool resumed = false;
    SheetsErrorKind kind = SheetsErrorKind::Network;
    std::string error;
};

// The address is taken by value because a reference would dangle once the coroutine suspends: the
// caller passes a temporary. out is written after the wait, so it must outlive the routine.
Routine Query(std::string address, bool lowSpeedCheck, Outcome* out) {
    auto task = RunInBackground([address, lowSpeedCheck] {
        SheetsServiceSettings settings;
        settings.request.totalTimeoutSeconds = 2;
        settings.request.lowSpeedBytesPerSecond = 1000;
        // Zero leaves the low-speed rule out, so that only the two-second total can end the
        // NoAnswer case; otherwise one second below 1000 bytes a second ends the query before that
        // total.
        settings.request.lowSpeedSeconds = lowSpeedCheck ? 1 : 0;
        // 1 << 20 is 1048576, the limit the EndlessBody case expects to read in the message.
        settings.request.maxBodyBytes = size_t(1) << 20;
        return SheetsService("GameDesignData", settings).Query(WorksheetsQuery(address)).entries().size();
    });
    co_await task;
    // Set before Result(), which rethrows what the worker threw; the waiting test then sees the
    // end of the query on failure too.
    out->resumed = true;
    try {
        task->Result();
    } catch (const SheetsError& e) {
        out->kind = e.kind();
        out->error = e.what();
    }
}

class SheetsFault : public test::EngineTest, public testing::WithParamInterface<Fault> {};

TEST_P(SheetsFault, EndsInAnErrorNamingTheFeedWhileFramesRun) {
    LoopbackServer server;
    GetParam().serve(server);
    Outcome out;
    Spawn("Hub")->StartRoutine(Query(server.Url(kFeed), GetParam().lowSpeedCheck, &out));
    uint64_t frames = 0;
    ASSERT_TRUE(test::WaitFor([&] {
        Step();
        ++frames;
        return out.resumed;
    })) << "the query never ended";
    // Had the query blocked the frame, resumed would be set by the end of the first Step() and
    // frames would be 1.
    EXPECT_GT(frames, 1u) << "the frame waited for the network";
    ASSERT_FALSE(out.error.empty()) << "the query succeeded";
    EXPECT_STREQ(SheetsErrorKindName(out.kind), SheetsErrorKindName(GetParam().kind));
    EXPECT_NE(out.error.find("worksheets feed at " + server.Url(kFeed)), std::string::npos) << out.error;
    EXPECT_NE(out.error.find(GetParam().messagePart), std::string::npos) << out.error;
}

INSTANTIATE_TEST_SUITE_P(Faults, SheetsFault, testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace th::sheets
