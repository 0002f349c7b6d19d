/*
 * Reports how the machine is connected, taking the first answer from a forced value, the
 * net.reachability setting or the system's network interfaces. Current caches nothing, so a change
 * to any of them shows at the next call. Interfaces only tell connected from not: Mobile comes
 * from the first two sources alone.
 */
#include "engine/net/Reachability.h"

#include "engine/core/Log.h"
#include "engine/io/Settings.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>

namespace th {
namespace {

std::optional<NetworkReach> forced;

std::optional<NetworkReach> FromName(const std::string& name) {
    if (name == "none") return NetworkReach::None;
    if (name == "mobile") return NetworkReach::Mobile;
    if (name == "local") return NetworkReach::Local;
    return std::nullopt;
}

} // namespace

const char* NetworkReachName(NetworkReach reach) {
    switch (reach) {
    case NetworkReach::None:
        return "none";
    case NetworkReach::Mobile:
        return "mobile";
    case NetworkReach::Local:
        return "local";
    }
    return "?";
}

NetworkReach Reachability::Current() {
    if (forced) return *forced;
    // Asking for the key first keeps an absent setting quiet; an unknown name warns on each call
    // and falls through to the interfaces.
    if (Settings::Has("net.reachability")) {
        std::string name = Settings::GetString("net.reachability");
        if (auto reach = FromName(name)) return *reach;
        Log::Warning("Setting net.reachability: \"" + name + "\" is not none, mobile or local; ignored");
    }
    return FromInterfaces(SystemInterfaces());
}

void Reachability::Force(std::optional<NetworkReach> reach) {
    forced = reach;
}

NetworkReach Reachability::FromInterfaces(const std::vector<Interface>& interfaces) {
    bool any = std::any_of(interfaces.begin(), interfaces.end(), [](const Interface& i) {
        return i.up && i.running && !i.loopback && i.hasAddress;
    });
    return any ? NetworkReach::Local : NetworkReach::None;
}

std::vector<Reachability::Interface> Reachability::SystemInterfaces() {
    std::vector<Interface> out;
    ifaddrs* list = nullptr;
    // Failure gives an empty list, which FromInterfaces turns into None.
    if (getifaddrs(&list) != 0) return out;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        Interface i;
        i.name = a->ifa_name ? a->ifa_name : "";
        i.up = a->ifa_flags & IFF_UP;
        i.running = a->ifa_flags & IFF_RUNNING;
        i.loopback = a->ifa_flags & IFF_LOOPBACK;
        // An interface is listed once per address, and an entry may have a null or non-IP one, so
        // only its IPv4 and IPv6 entries count.
        i.hasAddress =
            a->ifa_addr && (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6);
        out.push_back(std::move(i));
    }
    freeifaddrs(list);
    return out;
}

} // namespace th
