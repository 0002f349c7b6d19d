/*
 * Runs CheckWebAddress over a table of addresses: https may go to any host, plain http only to
 * this machine, and other schemes or incomplete addresses are refused. An allowed address must
 * come back normalized with no refusal text, and a refused one with a reason and no normalized
 * address. A second test keeps query text out of the reason.
 */
#include "engine/net/WebAddressPolicy.h"

#include <gtest/gtest.h>

namespace th {
namespace {

struct AddressCase {
    const char* address;
    bool allowed;
    // The normalized address when allowed, a part of the refusal otherwise.
    const char* expected;
    // Compared only for allowed rows, so refused ones can leave it at the default.
    bool loopback = false;
};

TEST(WebAddressPolicy, HttpsAnywhereHttpOnlyToThisMachine) {
    const AddressCase cases[] = {
        {"https://feeds.example.com/feeds/worksheets/abc/public/full", true,
         "https://feeds.example.com/feeds/worksheets/abc/public/full"},
        {"HTTPS://Feeds.Example.COM/x?a=1&b=2", true, "https://Feeds.Example.COM/x?a=1&b=2"},
        {"https://192.0.2.1/x", true, "https://192.0.2.1/x"},
        {"http://127.0.0.1:8080/feed", true, "http://127.0.0.1:8080/feed", true},
        {"http://127.200.3.4/", true, "http://127.200.3.4/", true},
        {"http://localhost:9000/a", true, "http://localhost:9000/a", true},
        {"http://LOCALHOST/a", true, "http://LOCALHOST/a", true},
        {"http://2130706433:81/", true, "http://127.0.0.1:81/", true},
        {"http://[::1]:8000/", true, "http://[::1]:8000/", true},
        {"http://192.0.2.1/feed", false, "plain http to 192.0.2.1 is not allowed"},
        {"http://10.0.0.1/", false, "plain http to 10.0.0.1"},
        {"http://128.0.0.1/", false, "plain http to 128.0.0.1"},
        {"http://127.0.0.1.example.com/", false, "plain http to 127.0.0.1.example.com"},
        {"http://localhost.example.com/", false, "plain http to localhost.example.com"},
        {"http://[::ffff:192.0.2.1]/", false, "plain http to [::ffff:192.0.2.1]"},
        {"http://127.0.0.1@192.0.2.1/", false, "plain http to 192.0.2.1"},
        {"ftp://127.0.0.1/x", false, "the scheme \"ftp\" is not allowed"},
        {"file:///etc/passwd", false, "the scheme \"file\" is not allowed"},
        {"//example.com/x", false, "not an absolute http or https address"},
        {"feeds.example.com/x", false, "not an absolute http or https address"},
        {"https://exa mple.com/", false, "not an absolute http or https address"},
        {"", false, "not an absolute http or https address"},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.address);
        WebAddressCheck check = CheckWebAddress(c.address);
        EXPECT_EQ(check.allowed, c.allowed) << check.refusal;
        if (c.allowed) {
            EXPECT_EQ(check.normalized, c.expected);
            EXPECT_EQ(check.loopback, c.loopback);
            EXPECT_EQ(check.refusal, "");
        } else {
            EXPECT_NE(check.refusal.find(c.expected), std::string::npos) << check.refusal;
            EXPECT_EQ(check.normalized, "");
        }
    }
}

TEST(WebAddressPolicy, RefusalsNeverRepeatThePathOrQuery) {
    WebAddressCheck check = CheckWebAddress("http://192.0.2.1/export?key=SECRET123");
    // Has to hold first: an allowed address has an empty refusal, and the search below would then
    // pass without showing anything.
    ASSERT_FALSE(check.allowed);
    EXPECT_EQ(check.refusal.find("SECRET123"), std::string::npos) << check.refusal;
}

} // namespace
} // namespace th
