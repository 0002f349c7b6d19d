#pragma once
// Opens a store page or a web address in the system's store app or browser. Only http:,
// https: and market: addresses go out (scheme case-insensitive, nothing after the scheme
// that is a space or a control character, http and https with a "//host"); anything else is
// refused with a warning naming the scheme and the address, and Open returns false.
//
// The address reaches the system as one argument of the opener (xdg-open, started with
// posix_spawnp and an argument array, never through a shell), so no character in it can start
// another command. The backend is pluggable: tests and headless runs install a
// RecordingUrlOpener, which records and logs instead of starting anything.
// Main thread only (button handlers call it).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace th {

class UrlOpenerBackend {
public:
    virtual ~UrlOpenerBackend() = default;
    // Gets only addresses that passed the checks. False if the system could not be asked.
    virtual bool Open(const std::string& address) = 0;
};

// Starts "xdg-open ADDRESS" without waiting for it; stdin and stdout go to /dev/null (stdout
// is for machine-readable output). A missing xdg-open is an error line and false.
class SystemUrlOpener : public UrlOpenerBackend {
public:
    bool Open(const std::string& address) override;
};

// Keeps every address it is given, in order, and logs "Opening address (not started): ...".
class RecordingUrlOpener : public UrlOpenerBackend {
public:
    bool Open(const std::string& address) override;
    const std::vector<std::string>& opened() const { return opened_; }

private:
    std::vector<std::string> opened_;
};

class UrlOpener {
public:
    static bool Open(std::string_view address);
    // Why Open would refuse the address; empty when it would pass it on.
    static std::string Refusal(std::string_view address);
    // Null puts the system opener back.
    static void SetBackend(std::shared_ptr<UrlOpenerBackend> backend);
    static UrlOpenerBackend& backend();
};

} // namespace th
