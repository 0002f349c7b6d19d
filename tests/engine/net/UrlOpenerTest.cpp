#include "engine/net/UrlOpener.h"

#include "engine/core/Log.h"

#include "WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace th {
namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public testing::Test {
protected:
    // The recorder member is initialized before this body runs, although it is declared further
    // down, so the backend is a real object here.
    UrlOpenerTest() { UrlOpener::SetBackend(recorder); }
    ~UrlOpenerTest() override { UrlOpener::SetBackend(nullptr); }
    std::shared_ptr<RecordingUrlOpener> recorder = std::make_shared<RecordingUrlOpener>();
};

TEST_F(UrlOpenerTest, OnlyWebAndStoreAddressesArePassedOnUnchanged) {
    struct Case {
        std::string address;
        // Empty: passed on as is. Otherwise a part of the warning.
        std::string refusal;
    };
    // Schemes match in either case, and the address is still passed on as written. Shell
    // characters such as ; $ | and backquotes are accepted, while spaces and control characters
    // are refused. A web address needs a host; a market address only needs something after the
    // colon.
    const Case cases[] = {
        {"https://store.example.com/apps/details?id=com.trailhaul.quadcargo&hl=en", ""},
        {"http://127.0.0.1:8000/promo", ""},
        {"market://details?id=com.trailhaul.quadcargo", ""},
        {"HTTPS://STORE.EXAMPLE.COM/", ""},
        {"Market://search?q=pub:Trailhaul+Games", ""},
        {"https://example.com/?a=1;b=$(touch${IFS}x)|c&d=`id`", ""},
        {"file:///etc/passwd", "the scheme \"file\" is not allowed (only http, https and market)"},
        {"javascript:alert(1)", "the scheme \"javascript\" is not allowed"},
        {"intent://scan/#Intent;scheme=zxing;end", "the scheme \"intent\" is not allowed"},
        {"; rm -rf ~", "the address has no scheme"},
        {"", "the address is empty"},
        {" https://example.com/", "the address has no scheme"},
        {"https://example.com/a b", "the https address holds a space or a control character"},
        {"https://example.com/\nrm -rf ~", "the https address holds a space or a control character"},
        {"https://example.com/\t", "holds a space or a control character"},
        {"https:relative/page", "the https address has no host"},
        {"https:///path", "the https address has no host"},
        {"market:", "the market address is empty after the scheme"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A new recorder for each case, so that opened() holds this case's address and none from
        // earlier passes.
        recorder = std::make_shared<RecordingUrlOpener>();
        UrlOpener::SetBackend(recorder);
        LogCapture log;
        bool opened = UrlOpener::Open(c.address);
        // Refusal and Open must agree: an empty refusal text means the address is passed on.
        EXPECT_EQ(UrlOpener::Refusal(c.address).empty(), c.refusal.empty());
        if (c.refusal.empty()) {
            EXPECT_TRUE(opened);
            EXPECT_EQ(recorder->opened(), std::vector<std::string>{c.address});
            EXPECT_EQ(log.Count(LogLevel::Warning), 0);
        } else {
            EXPECT_FALSE(opened);
            EXPECT_TRUE(recorder->opened().empty());
            // Ends the test if there is no warning, since front() on an empty list is undefined.
            ASSERT_EQ(log.Count(LogLevel::Warning), 1);
            std::string line = log.Lines().front().text;
            EXPECT_NE(line.find(c.refusal), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << "control characters must not reach the log";
        }
    }
}

TEST_F(UrlOpenerTest, RefusalNamesTheAddressWithControlCharactersEscaped) {
    LogCapture log;
    // The carriage return and line feed must show up as \x0D and \x0A, which keeps the text after
    // them on the same log line.
    UrlOpener::Open("https://example.com/\r\nInjected: line");
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning,
                     "Refused to open \"https://example.com/\\x0D\\x0AInjected: line\": the https address "
                     "holds a space or a control character"));
}

TEST_F(UrlOpenerTest, RecordingBackendLogsWhatItWouldHaveOpened) {
    LogCapture log;
    UrlOpener::Open("market://details?id=com.example.other");
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Opening address (not started): market://details?id=com.example.other"));
}

// Stands a fake xdg-open first on PATH that writes out how many arguments it got and the
// first one, to show the address arrives as one argument with no shell in between.
class SystemUrlOpenerTest : public testing::Test {
protected:
    // This is SetUp and not a constructor because a failing ASSERT returns from the function,
    // which GoogleTest does not support in constructors.
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this has to be a writable array.
        char folder[] = "/tmp/UrlOpenerTest.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir = folder;
        // The script writes to out.tmp and then renames it. The test waits only for "out" to
        // exist, so the file must be complete the moment it appears.
        std::ofstream(dir / "xdg-open")
            << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << (dir / "out.tmp").string() << "\" && mv \""
            << (dir / "out.tmp").string() << "\" \"" << (dir / "out").string() << "\"\n";
        // Without the execute permission the script could not be started through PATH.
        fs::permissions(dir / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        // Copied at once, because the setenv below may invalidate the pointer from getenv.
        oldPath = path ? path : "";
        setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
    fs::path dir;
    std::string oldPath;
};

TEST_F(SystemUrlOpenerTest, TheAddressIsOneArgumentAndNoShellReadsIt) {
    // If a shell read this address, it would cut it at the ; and | and run touch, leaving a file
    // named pwned. ${IFS} stands for white space there, so the address itself holds no space.
    const std::string address =
        "https://example.com/?a=1;b=$(touch${IFS}" + (dir / "pwned").string() + ")&c=`id`|d";
    SystemUrlOpener opener;
    ASSERT_TRUE(opener.Open(address));
    // Open does not report when the program has finished, so its output is waited for.
    ASSERT_TRUE(test::WaitFor([&] { return fs::exists(dir / "out"); })) << "xdg-open was not started";
    std::ifstream in(dir / "out");
    std::stringstream got;
    got << in.rdbuf();
    // One argument, then the address unchanged, each on its own line.
    EXPECT_EQ(got.str(), "1\n" + address + "\n");
    EXPECT_FALSE(fs::exists(dir / "pwned"));
}

TEST_F(SystemUrlOpenerTest, AMissingOpenerIsAnErrorNotACrash) {
    setenv("PATH", dir.string().c_str(), 1);
    fs::remove(dir / "xdg-open");
    LogCapture log;
    SystemUrlOpener opener;
    EXPECT_FALSE(opener.Open("https://example.com/"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

} // namespace
} // namespace th
