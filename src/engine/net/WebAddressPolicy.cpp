/*
 * Parses an address with curl's URL parser and judges it by scheme and host alone. The caller gets
 * back the address as the parser writes it out, so the check and the later curl transfer work from
 * the same reading of the host. CheckWebAddress asks IsLoopbackHost about the http exception, and
 * a refusal is a fresh result with `allowed` left false.
 */
#include "engine/net/WebAddressPolicy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>

namespace th {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextDeleter {
    void operator()(char* text) const { curl_free(text); }
};

// A missing part and a failed read both give an empty string. curl allocates the text, so it gets
// an owner before the copy, which may throw.
std::string Part(CURLU* url, CURLUPart part) {
    char* raw = nullptr;
    if (curl_url_get(url, part, &raw, 0) != CURLUE_OK || !raw) return {};
    std::unique_ptr<char, TextDeleter> owned(raw);
    return std::string(raw);
}

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

WebAddressCheck Refuse(std::string why) {
    WebAddressCheck check;
    check.refusal = std::move(why);
    return check;
}

} // namespace

bool IsLoopbackHost(std::string_view host) {
    std::string h = Lower(host);
    if (!h.empty() && h.back() == '.') h.pop_back();
    if (h == "localhost") return true;
    // inet_pton takes no brackets: "[::1]" becomes "::1".
    if (h.size() >= 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
    in_addr v4{};
    if (inet_pton(AF_INET, h.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, h.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

WebAddressCheck CheckWebAddress(std::string_view address) {
    // c_str() would end at the NUL, so only the front of the address would be judged.
    if (address.find('\0') != std::string_view::npos) return Refuse("the address holds a NUL byte");
    std::unique_ptr<CURLU, UrlDeleter> url(curl_url());
    if (!url) return Refuse("out of memory while reading the address");
    // No default scheme and no guessing: "example.com/x" is not an address we fetch.
    std::string text(address);
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK)
        return Refuse("not an absolute http or https address");

    std::string scheme = Lower(Part(url.get(), CURLUPART_SCHEME));
    std::string host = Part(url.get(), CURLUPART_HOST);
    if (scheme != "https" && scheme != "http")
        return Refuse("the scheme \"" + scheme + "\" is not allowed; only https (and http to this machine)");
    if (host.empty()) return Refuse("the address has no host");

    WebAddressCheck check;
    check.loopback = IsLoopbackHost(host);
    if (scheme == "http" && !check.loopback)
        return Refuse(
            "plain http to " + host +
            " is not allowed: http goes only to this machine (127.0.0.0/8, localhost, ::1); use https");
    check.allowed = true;
    check.normalized = Part(url.get(), CURLUPART_URL);
    // Refuse builds a new result, so the `allowed` set above is dropped.
    if (check.normalized.empty()) return Refuse("the address cannot be written back out");
    return check;
}

} // namespace th
