/*
 * Checks how the network reach is chosen, first from hand-made interface lists and then from the
 * overrides that come before them. FromInterfaces gets its list as an argument, so those results
 * do not depend on the machine. Current looks at a forced value, then at the net.reachability
 * setting, then at the real interfaces. The overrides are process-wide, so the second fixture
 * undoes them after each test.
 */
#include "engine/net/Reachability.h"

#include "engine/core/Log.h"
#include "engine/io/Settings.h"

#include <gtest/gtest.h>

namespace th {
namespace {

using Interface = Reachability::Interface;

// As the cases below show, the flags after the name are up, carrier, loopback and has an address.
// With all four true, only the loopback flag can rule this interface out.
Interface Lo() {
    return {"lo", true, true, true, true};
}

TEST(Reachability, ADesktopIsReachableOnlyThroughAWorkingNonLoopbackInterface) {
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        NetworkReach expected;
    };
    // An interface with several addresses is listed once for each, and a single usable entry is
    // enough, as the last case shows.
    const Case cases[] = {
        {"nothing listed", {}, NetworkReach::None},
        {"loopback only", {Lo()}, NetworkReach::None},
        {"cable plugged in", {Lo(), {"eth0", true, true, false, true}}, NetworkReach::Local},
        {"interface down", {Lo(), {"eth0", false, false, false, true}}, NetworkReach::None},
        {"up without carrier", {Lo(), {"wlan0", true, false, false, true}}, NetworkReach::None},
        {"up without an address", {Lo(), {"eth0", true, true, false, false}}, NetworkReach::None},
        {"one of several addresses",
         {Lo(), {"eth0", true, true, false, false}, {"eth0", true, true, false, true}},
         NetworkReach::Local},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reachability::FromInterfaces(c.interfaces), c.expected);
    }
}

class ReachabilityOverride : public testing::Test {
protected:
    ~ReachabilityOverride() override {
        // A forced value left in place would win over the setting in later tests.
        Reachability::Force(std::nullopt);
        Settings::Clear();
    }
};

TEST_F(ReachabilityOverride, ForceWinsOverTheSettingWhichWinsOverTheInterfaces) {
    Settings::Set("net.reachability", std::string("mobile"));
    EXPECT_EQ(Reachability::Current(), NetworkReach::Mobile);
    Reachability::Force(NetworkReach::None);
    EXPECT_EQ(Reachability::Current(), NetworkReach::None);
    EXPECT_FALSE(Reachability::IsReachable());
    Reachability::Force(NetworkReach::Local);
    EXPECT_TRUE(Reachability::IsReachable());
    // Lifting the forced value uncovers the setting, which was still there underneath.
    Reachability::Force(std::nullopt);
    EXPECT_EQ(Reachability::Current(), NetworkReach::Mobile);
}

TEST_F(ReachabilityOverride, AnUnknownSettingWarnsAndFallsBackToTheInterfaces) {
    Settings::Set("net.reachability", std::string("wifi"));
    LogCapture log;
    NetworkReach reach = Reachability::Current();
    // The expected value comes from this machine's own interfaces, so the test holds with or
    // without a network.
    EXPECT_EQ(reach, Reachability::FromInterfaces(Reachability::SystemInterfaces()));
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "Setting net.reachability: \"wifi\" is not none, mobile or local; ignored"));
}

} // namespace
} // namespace th
