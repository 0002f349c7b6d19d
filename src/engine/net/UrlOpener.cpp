/*
 * Checks an address against a short list of schemes and hands what passes to the installed
 * backend. Open asks Refusal for a reason first; a non-empty one is logged and the backend is not
 * called. The backend is one process-wide shared_ptr that starts as the xdg-open launcher and can
 * be swapped. It is never null, so backend() can dereference it without a test.
 */
#include "engine/net/UrlOpener.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

// POSIX leaves this declaration to the program; passing it on gives the child our environment.
extern char** environ;

namespace th {
namespace {

// A function-local static is built on first use, so the order of static initialization does not
// matter.
std::shared_ptr<UrlOpenerBackend>& Current() {
    static std::shared_ptr<UrlOpenerBackend> backend = std::make_shared<SystemUrlOpener>();
    return backend;
}

// Control characters written as \xNN, so a refused address cannot break the log line.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) {
            // Four characters and the terminator: a line feed becomes \x0A.
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            out += char(c);
        }
    }
    return out;
}

bool IsSchemeChar(unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

} // namespace

std::string UrlOpener::Refusal(std::string_view address) {
    if (address.empty()) return "the address is empty";
    size_t colon = address.find(':');
    // ":x" fails because the colon is at 0, "1a:x" because the first character is no letter,
    // "a_b:x" because of the underscore.
    bool schemeOk =
        colon != std::string_view::npos && colon > 0 && std::isalpha((unsigned char)address[0]) &&
        std::all_of(address.begin(), address.begin() + colon, [](char c) { return IsSchemeChar(c); });
    if (!schemeOk) return "the address has no scheme";
    std::string scheme(address.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (scheme != "http" && scheme != "https" && scheme != "market")
        return "the scheme \"" + scheme + "\" is not allowed (only http, https and market)";
    if (std::any_of(address.begin(), address.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f; }))
        return "the " + scheme + " address holds a space or a control character";
    std::string_view rest = address.substr(colon + 1);
    if (scheme == "market") {
        if (rest.empty()) return "the market address is empty after the scheme";
    } else if (rest.size() < 3 || !rest.starts_with("//") || rest[2] == '/') {
        return "the " + scheme + " address has no host";
    }
    return {};
}

bool UrlOpener::Open(std::string_view address) {
    std::string why = Refusal(address);
    if (!why.empty()) {
        Log::Warning("Refused to open \"" + Printable(address) + "\": " + why);
        return false;
    }
    return backend().Open(std::string(address));
}

void UrlOpener::SetBackend(std::shared_ptr<UrlOpenerBackend> backend) {
    // The previous backend loses its owner here, so a reference from backend() must not be kept
    // across this call.
    Current() = backend ? std::move(backend) : std::make_shared<SystemUrlOpener>();
}

UrlOpenerBackend& UrlOpener::backend() {
    return *Current();
}

bool SystemUrlOpener::Open(const std::string& address) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    // argv needs writable char pointers, hence the local copies.
    std::string argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so the message uses rc and not errno.
    if (rc != 0) {
        Log::Error("Cannot open \"" + address + "\": xdg-open did not start (" + std::strerror(rc) + ")");
        return false;
    }
    // xdg-open hands over to the browser and exits; reap it so it does not linger as a zombie.
    std::thread([pid] {
        int status = 0;
        // Only an interrupting signal causes another try.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool RecordingUrlOpener::Open(const std::string& address) {
    opened_.push_back(address);
    Log::Info("Opening address (not started): " + address);
    return true;
}

} // namespace th
