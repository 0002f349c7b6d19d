/*
 * Runs WebRequest against small servers on the loopback interface and checks how each transfer
 * ends: its result, response code, error text and body. The bulk is a table whose rows set up
 * routes, adjust the settings and name the expected ending. Separate tests cover requests refused
 * before any connection, requests dropped or aborted in flight, and decode errors reported by a
 * caller. The last tests await a request from an engine routine, so the polling loop also has to
 * step the engine. Transfers progress without the test's help, so the tests poll with WaitFor
 * instead of expecting an immediate ending.
 */
#include "engine/net/WebRequest.h"

#include "EngineFixture.h"
#include "LoopbackServer.h"
#include "WaitFor.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace th {
namespace {

using namespace std::chrono_literals;
using test::LoopbackServer;
using test::WaitFor;

// Polls until the request is done, then hands it back so that the call can wrap WebRequest::Get. A
// request that never ends is recorded as a failure but still returned, so the caller's checks run
// on it as well.
std::shared_ptr<WebRequest> Finished(std::shared_ptr<WebRequest> request) {
    EXPECT_TRUE(WaitFor([&] { return request->IsDone(); })) << "the request did not end: " << request->url();
    return request;
}

// Returns 512 bytes: the values 0 to 255 in order, twice over. The zero bytes at positions 0 and
// 256 would cut the body short wherever it was handled as a C string.
std::string AllByteValues() {
    std::string bytes;
    // The counter is an int because a char could not reach 256 and the loop would not end.
    for (int i = 0; i < 256; ++i)
        bytes += char(i);
    return bytes + bytes;
}

// One row of the outcome table. The test runs setUp, then tune, then the request, and calls also
// last, when the request has ended.
struct OutcomeCase {
    const char* name;
    // Sets the routes up and returns the address to fetch.
    std::function<std::string(LoopbackServer& plain, LoopbackServer& tls)> setUp;
    // Null keeps the default settings.
    std::function<void(WebRequestSettings&)> tune;
    WebResult result;
    // Status of the last response that arrived, even if the transfer failed later; 0 when there
    // was none, as with a closed port.
    long code;
    // Expected inside error(); empty means error() must be empty.
    std::string errorPart;
    // Extra checks, or null. The server passed in is the plain one, also for the row that fetches
    // from the TLS server.
    std::function<void(const WebRequest&, LoopbackServer&)> also;
};

// googletest finds this by argument-dependent lookup and prints the row's name in failures, where
// it would otherwise dump the bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* out) {
    *out << c.name;
}

const OutcomeCase kOutcomes[] = {
    {"TextBody",
     [](LoopbackServer& s, LoopbackServer&) {
         s.Serve("/hello", {200, "text/plain; charset=utf-8", "Grüße, world\n", {}});
         return s.Url("/hello");
     },
     nullptr, WebResult::Success, 200, "",
     [](const WebRequest& r, LoopbackServer&) {
         EXPECT_EQ(r.text(), "Grüße, world\n");
         EXPECT_EQ(r.contentType(), "text/plain; charset=utf-8");
     }},
    {"BytesBody",
     [](LoopbackServer& s, LoopbackServer&) {
         s.Serve("/poster.png", {200, "image/png", AllByteValues(), {}});
         return s.Url("/poster.png");
     },
     nullptr, WebResult::Success, 200, "",
     [](const WebRequest& r, LoopbackServer&) {
         std::string expected = AllByteValues();
         // Must stop the check on a mismatch: the std::equal below takes its length from data()
         // alone and would read past the end of a shorter expected string.
         ASSERT_EQ(r.data().size(), expected.size());
         EXPECT_TRUE(std::equal(r.data().begin(), r.data().end(), expected.begin(),
                                [](std::uint8_t a, char b) { return a == std::uint8_t(b); }));
     }},
    {"NotFoundIsAProtocolErrorThatKeepsTheBody",
     [](LoopbackServer& s, LoopbackServer&) {
         s.Serve("/gone", {404, "text/plain", "no such sheet", {}});
         return s.Url("/gone");
     },
     nullptr, WebResult::ProtocolError, 404, "HTTP/1.1 404 Not Found",
     [](const WebRequest& r, LoopbackServer&) { EXPECT_EQ(r.text(), "no such sheet"); }},
    {"ServerErrorIsAProtocolError",
     [](LoopbackServer& s, LoopbackServer&) {
         s.Serve("/broken", {500, "text/plain", "oops", {}});
         return s.Url("/broken");
     },
     nullptr, WebResult::ProtocolError, 500, "HTTP/1.1 500 Internal Server Error", nullptr},
    {"ClosedPortIsAConnectionError",
     [](LoopbackServer&, LoopbackServer&) {
         return "http://127.0.0.1:" + std::to_string(LoopbackServer::ClosedPort()) + "/x";
     },
     nullptr, WebResult::ConnectionError, 0, "Couldn't connect to server", nullptr},
    {"TrickleIsAbortedAsTooSlow",
     [](LoopbackServer& s, LoopbackServer&) {
         // The whole body is 400 bytes, less than the 1000 that a single second at the required
         // speed would bring. The headers do arrive, which is why the row expects code 200
         // together with a ConnectionError.
         s.Trickle("/slow", std::string(400, 'x'), 50ms);
         return s.Url("/slow");
     },
     [](WebRequestSettings& w) {
         w.lowSpeedBytesPerSecond = 1000;
         w.lowSpeedSeconds = 1;
     },
     WebResult::ConnectionError, 200, "too slow",
     [](const WebRequest& r, LoopbackServer&) { EXPECT_LT(r.text().size(), 400u); }},
    {"BodyShorterThanAnnouncedIsAConnectionError",
     [](LoopbackServer& s, LoopbackServer&) {
         // Announces 1000 bytes and sends 10, hence the 990 missing bytes in the expected error.
         s.Truncated("/cut", 1000, std::string(10, 'x'));
         return s.Url("/cut");
     },
     nullptr, WebResult::ConnectionError, 200, "990 bytes remaining", nullptr},
    {"EndlessBodyStopsAtTheCap",
     [](LoopbackServer& s, LoopbackServer&) {
         s.Endless("/endless");
         return s.Url("/endless");
     },
     [](WebRequestSettings& w) { w.maxBodyBytes = 1 << 20; }, WebResult::DataProcessingError, 200,
     "larger than the limit of 1048576 bytes",
     [](const WebRequest& r, LoopbackServer& s) {
         // 1 << 20 is 1048576, the number in the error text. What was received before the stop may
         // remain in text(), but not more than the cap.
         EXPECT_LE(r.text().size(), size_t(1) << 20);
         // The server notices the closed connection some time after the request has ended, so this
         // has to be polled.
         EXPECT_TRUE(WaitFor([&] { return s.HungUp("/endless"); })) << "the client kept reading";
     }},
    {"AnnouncedBodyOverTheCapIsRefused",
     [](LoopbackServer& s, LoopbackServer&) {
         // 5000 bytes against a cap of 4096. The error is the same as for a body that only turns
         // out too long while it is read.
         s.Serve("/big", {200, "application/octet-stream", std::string(5000, 'x'), {}});
         return s.Url("/big");
     },
     [](WebRequestSettings& w) { w.maxBodyBytes = 4096; }, WebResult::DataProcessingError, 200,
     "larger than the limit of 4096 bytes", nullptr},
    {"RelativeRedirectIsFollowed",
     [](LoopbackServer& s, LoopbackServer&) {
         // The target has no scheme or host, so it must be resolved against the first address. Its
         // query has to survive too, because the route is registered with it.
         s.Redirect("/old", "/new?x=1");
         s.Serve("/new?x=1", {200, "text/plain", "moved here", {}});
         return s.Url("/old");
     },
     nullptr, WebResult::Success, 200, "",
     [](const WebRequest& r, LoopbackServer&) { EXPECT_EQ(r.text(), "moved here"); }},
    {"RedirectLoopEndsAfterTheLimit",
     [](LoopbackServer& s, LoopbackServer&) {
         // The route leads back to itself. With a limit of 3 the server sees the first request and
         // three followed redirects, 4 hits in all, and the code stays that of the last 301.
         s.Redirect("/loop", "/loop", 301);
         return s.Url("/loop");
     },
     [](WebRequestSettings& w) { w.maxRedirects = 3; }, WebResult::ConnectionError, 301,
     "Too many redirects (more than 3)",
     [](const WebRequest&, LoopbackServer& s) { EXPECT_EQ(s.Hits("/loop"), 4); }},
    {"RedirectToPlainHttpOnAnotherHostIsRefusedBeforeConnecting",
     [](LoopbackServer& s, LoopbackServer&) {
         s.Redirect("/away", "http://192.0.2.1/feed");
         return s.Url("/away");
     },
     // Were it tried, the connection would hang far beyond the test's wait.
     [](WebRequestSettings& w) {
         w.connectTimeoutSeconds = 120;
         w.totalTimeoutSeconds = 120;
     },
     WebResult::ConnectionError, 302, "Refused a redirect: plain http to 192.0.2.1 is not allowed", nullptr},
    {"SelfSignedCertificateIsRejected",
     [](LoopbackServer&, LoopbackServer& tls) {
         // The route has a body on purpose: an empty text() and code 0 then show that the
         // certificate was turned down before any response was read.
         tls.Serve("/secret", {200, "text/plain", "should not arrive", {}});
         return tls.Url("/secret");
     },
     nullptr, WebResult::ConnectionError, 0, "certificate",
     [](const WebRequest& r, LoopbackServer&) { EXPECT_EQ(r.text(), ""); }},
};

// Each case gets its own pair of servers, so routes and hit counts do not carry over. As fixture
// members they outlive the request, which is local to the test body.
class WebRequestOutcome : public testing::TestWithParam<OutcomeCase> {
protected:
    LoopbackServer plain;
    LoopbackServer tls{LoopbackServer::Tls::SelfSigned};
};

TEST_P(WebRequestOutcome, EndsAsExpected) {
    const OutcomeCase& c = GetParam();
    WebRequestSettings settings;
    if (c.tune) c.tune(settings);
    // setUp runs while the arguments are evaluated, so the routes exist before Get can start the
    // transfer.
    auto request = Finished(WebRequest::Get(c.setUp(plain, tls), settings));
    // Comparing names instead of enum values makes a mismatch print readable words.
    EXPECT_EQ(WebResultName(request->result()), std::string(WebResultName(c.result)));
    EXPECT_EQ(request->responseCode(), c.code);
    // Needs its own branch: searching for an empty string succeeds in any text, so the check below
    // could not notice an unwanted error.
    if (c.errorPart.empty()) {
        EXPECT_EQ(request->error(), "");
    } else {
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
    }
    if (c.also) c.also(*request, plain);
}

INSTANTIATE_TEST_SUITE_P(Cases, WebRequestOutcome, testing::ValuesIn(kOutcomes),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusalCase {
    const char* name;
    std::string url;
    std::string errorPart;
    std::vector<std::pair<std::string, std::string>> headers;
};

TEST(WebRequestRefusal, RefusedRequestsEndBeforeAnyConnection) {
    // In the row with an @, what stands before it is user info and the host comes after, so a
    // check of the address's first characters would take it for a local one. In the last row the
    // CR LF would begin a header line of its own.
    const RefusalCase cases[] = {
        {"PlainHttpToTestNet",
         "http://192.0.2.1/feeds/worksheets/x/public/full",
         "plain http to 192.0.2.1 is not allowed",
         {}},
        {"PlainHttpToAName", "http://example.com/", "plain http to example.com is not allowed", {}},
        {"UserInfoDoesNotMakeAHostLocal", "http://127.0.0.1@192.0.2.1/", "plain http to 192.0.2.1", {}},
        {"FileScheme", "file:///etc/passwd", "the scheme \"file\" is not allowed", {}},
        {"NotAnAddress", "192.0.2.1/feed", "not an absolute http or https address", {}},
        {"HeaderInjection",
         "https://192.0.2.1/",
         "the value of header User-Agent holds a control character",
         {{"User-Agent", "Game\r\nX-Evil: 1"}}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequestSettings settings;
        settings.headers = c.headers;
        settings.connectTimeoutSeconds = 120;
        auto request = WebRequest::Get(c.url, settings);
        // Done before Get returned: nothing was looked up, connected or sent.
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->result(), WebResult::ConnectionError);
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(request->error().rfind("Refused before connecting: ", 0), 0u) << request->error();
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
    }
}

TEST(WebRequestLifetime, DroppingTheRequestAbortsTheTransfer) {
    LoopbackServer server;
    server.Trickle("/drip", std::string(100000, 'x'), 10ms);
    WebRequestSettings settings;
    // Takes the low-speed rule out of play; otherwise the hang-up could come from it and not from
    // the dropped request.
    settings.lowSpeedSeconds = 0;
    auto request = WebRequest::Get(server.Url("/drip"), settings);
    // The transfer has to be under way first, or there would be no connection whose end the server
    // could see.
    ASSERT_TRUE(WaitFor([&] { return server.Hits("/drip") == 1; }));
    request.reset();
    EXPECT_TRUE(WaitFor([&] { return server.HungUp("/drip"); })) << "the worker kept the connection open";
}

// Covers two stages of a transfer: one request still waits for an answer, the other is receiving
// its body.
TEST(WebRequestLifetime, AbortAllEndsEveryRequestInFlight) {
    LoopbackServer server;
    server.NoAnswer("/silent");
    server.Trickle("/drip", std::string(100000, 'x'), 10ms);
    WebRequestSettings settings;
    settings.lowSpeedSeconds = 0;
    auto silent = WebRequest::Get(server.Url("/silent"), settings);
    auto drip = WebRequest::Get(server.Url("/drip"), settings);
    ASSERT_TRUE(WaitFor([&] { return server.Hits("/silent") == 1 && server.Hits("/drip") == 1; }));
    WebRequest::AbortAll();
    for (auto* request : {&silent, &drip}) {
        // Checked without waiting: the requests must already be done when AbortAll returns.
        ASSERT_TRUE((*request)->IsDone());
        EXPECT_EQ((*request)->result(), WebResult::ConnectionError);
        EXPECT_EQ((*request)->error(), "The request was aborted");
    }
}

// The transfer itself succeeds; only the later ReportDecodeError changes the result, and its
// message becomes error() unchanged.
TEST(WebRequestDecoding, ACallerThatCannotDecodeTurnsSuccessIntoADataProcessingError) {
    LoopbackServer server;
    server.Serve("/poster.png", {200, "image/png", "not a png", {}});
    auto request = Finished(WebRequest::Get(server.Url("/poster.png")));
    ASSERT_EQ(request->result(), WebResult::Success);
    request->ReportDecodeError("Cannot decode the image: not a PNG file");
    EXPECT_EQ(request->result(), WebResult::DataProcessingError);
    EXPECT_EQ(request->error(), "Cannot decode the image: not a PNG file");
}

class WebRequestInRoutine : public test::EngineTest {};

// Filled in by AwaitRequest through a raw pointer, so it must live as long as the routine can
// still run.
struct Seen {
    bool resumed = false;
    uint64_t frame = 0;
    bool doneWhenResumed = false;
};

// Takes the shared_ptr by value: the copy lives in the coroutine's frame and keeps the request
// alive while the routine is suspended. A reference could dangle after the first suspension.
Routine AwaitRequest(std::shared_ptr<WebRequest> request, Seen* seen) {
    co_await request;
    seen->resumed = true;
    seen->frame = Engine::Current().frameCount();
    seen->doneWhenResumed = request->IsDone();
}

TEST_F(WebRequestInRoutine, TotalTimeoutEndsASilentServerWhileFramesRun) {
    LoopbackServer server;
    server.NoAnswer("/silent");
    WebRequestSettings settings;
    settings.totalTimeoutSeconds = 1;
    settings.lowSpeedSeconds = 0;
    auto request = WebRequest::Get(server.Url("/silent"), settings);
    Seen seen;
    Spawn("P")->StartRoutine(AwaitRequest(request, &seen));
    uint64_t framesBeforeDone = 0;
    ASSERT_TRUE(WaitFor([&] {
        // Sampled before Step, so it ends up as the last frame count at which the request was
        // still pending. The frame that resumes the routine must have a higher one.
        if (!request->IsDone()) framesBeforeDone = engine->frameCount();
        Step();
        return seen.resumed;
    }));
    EXPECT_GT(framesBeforeDone, 1u) << "frames stopped while the request waited";
    EXPECT_TRUE(seen.doneWhenResumed);
    EXPECT_GT(seen.frame, framesBeforeDone);
    EXPECT_EQ(request->result(), WebResult::ConnectionError);
    EXPECT_NE(request->error().find("timed out"), std::string::npos) << request->error();
}

TEST_F(WebRequestInRoutine, ShuttingTheEngineDownAbortsTheRequestsItsRoutinesHold) {
    LoopbackServer server;
    server.Trickle("/drip", std::string(100000, 'x'), 10ms);
    WebRequestSettings settings;
    settings.lowSpeedSeconds = 0;
    Seen seen;
    // The test keeps no pointer of its own, so the request's life hangs on the routine, and
    // through it on the engine.
    Spawn("P")->StartRoutine(AwaitRequest(WebRequest::Get(server.Url("/drip"), settings), &seen));
    ASSERT_TRUE(WaitFor([&] { return server.Hits("/drip") == 1; }));
    Step(3);
    engine.reset();
    // The routine is discarded at its co_await, not resumed, so nothing after that line may have
    // run.
    EXPECT_FALSE(seen.resumed);
    EXPECT_TRUE(WaitFor([&] { return server.HungUp("/drip"); })) << "the request outlived the engine";
}

} // namespace
} // namespace th
