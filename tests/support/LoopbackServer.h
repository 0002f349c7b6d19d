#pragma once
// A small HTTP server on 127.0.0.1 for the network tests, on a port the system picks. It
// serves canned answers and the misbehaviours a client must survive: silence, trickles, bodies
// cut short, bodies without end, redirects. With Tls::SelfSigned it speaks HTTPS with a fresh
// self-signed certificate that no client trusts.
//
// Routes match the request target as sent (path and query) first, then the path alone; an
// unknown target gets 404. Every streaming answer is bounded and gives up when the server
// stops, so a test never hangs on it; the destructor stops the server and joins its threads.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace th::test {

class LoopbackServer {
public:
    enum class Tls { Off, SelfSigned };

    struct Reply {
        int status = 200;
        std::string contentType = "text/plain";
        std::string body;
        std::vector<std::pair<std::string, std::string>> headers;
    };

    explicit LoopbackServer(Tls tls = Tls::Off);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const;
    // "http://127.0.0.1:PORT" (https with Tls::SelfSigned), no trailing slash.
    std::string base() const;
    std::string Url(std::string_view target) const { return base() + std::string(target); }

    void Serve(std::string target, Reply reply);
    void Redirect(std::string target, std::string location, int status = 302);
    // Reads the request, then says nothing until the server stops.
    void NoAnswer(std::string target);
    // Sends the headers at once, then the body one byte per `perByte`.
    void Trickle(std::string target, std::string body, std::chrono::milliseconds perByte);
    // Announces `announced` bytes with Content-Length, sends `sent`, then hangs up.
    void Truncated(std::string target, size_t announced, std::string sent);
    // A chunked body of zeros that goes on until the client hangs up (or 1 GiB).
    void Endless(std::string target);

    // Requests that reached the route.
    int Hits(std::string_view target) const;
    // A request header of the route's last request; empty if none.
    std::string LastHeader(std::string_view target, std::string_view name) const;
    // True once a streaming route (trickle, endless) found its client gone.
    bool HungUp(std::string_view target) const;

    // A port on 127.0.0.1 that nothing listens on.
    static int ClosedPort();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace th::test
