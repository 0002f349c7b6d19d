#pragma once
// Which addresses the game may fetch: https anywhere, plain http only to this machine
// (127.0.0.0/8, "localhost", ::1), nothing else. WebRequest checks every address with this
// before it connects, redirect targets included, so a refused address never sees a byte.
// Host names are judged as written, never resolved: "intranet.example" pointing at 127.0.0.1
// is still refused over http. Safe to call from any thread.

#include <string>
#include <string_view>

namespace th {

struct WebAddressCheck {
    bool allowed = false;
    // The address as the request will use it: the scheme lower-cased, a numeric host in dotted
    // form ("http://2130706433/" is "http://127.0.0.1/"). Set only when allowed.
    std::string normalized;
    // The host is this machine; proxies are skipped for it.
    bool loopback = false;
    // Why it was refused, in a sentence naming the scheme or host (never the path or query,
    // which may carry keys). Empty when allowed.
    std::string refusal;
};

WebAddressCheck CheckWebAddress(std::string_view address);

// True for "localhost", a dotted IPv4 address in 127.0.0.0/8 and "::1" (with or without
// brackets). Case-insensitive; a trailing dot is allowed.
bool IsLoopbackHost(std::string_view host);

} // namespace th
