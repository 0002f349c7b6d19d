#pragma once
// Whether the device has a network at all: none, a mobile (carrier) network, or a local one
// (Wi-Fi, cable). It never says whether the internet answers; a request can still fail.
// On a desktop: Local when some interface other than loopback is up and running and has an
// IPv4 or IPv6 address, None otherwise; desktops have no Mobile.
//
// For tests and odd machines the answer can be forced, either in code (Force) or by the
// setting "net.reachability" ("none", "mobile" or "local"); Force wins over the setting.
// Main thread only. Asking is cheap (one getifaddrs call), so callers need not cache it.

#include <optional>
#include <string>
#include <vector>

namespace th {

enum class NetworkReach { None, Mobile, Local };

const char* NetworkReachName(NetworkReach reach);

class Reachability {
public:
    static NetworkReach Current();
    static bool IsReachable() { return Current() != NetworkReach::None; }

    // Forces every later Current(); nullopt goes back to the setting or the interfaces.
    static void Force(std::optional<NetworkReach> reach);

    // One network interface as the system lists it.
    struct Interface {
        std::string name;
        bool up = false;
        bool running = false;
        bool loopback = false;
        bool hasAddress = false; // an IPv4 or IPv6 address
    };
    // The desktop rule applied to a list of interfaces (the same interface may be listed once
    // per address).
    static NetworkReach FromInterfaces(const std::vector<Interface>& interfaces);
    // This machine's interfaces right now; empty if they cannot be listed.
    static std::vector<Interface> SystemInterfaces();
};

} // namespace th
