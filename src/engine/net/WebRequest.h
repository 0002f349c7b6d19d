#pragma once
// An HTTP(S) GET that runs on a worker thread. Start it with WebRequest::Get, keep the
// shared_ptr, and wait for it without blocking the frame:
//     auto request = WebRequest::Get("https://example.com/list.txt");
//     co_await request;                 // the routine resumes in the first frame after it ends
//     if (request->result() != WebResult::Success) Log::Info("Error : " + request->error());
//     else Use(request->text());
// A worker thread that must block (the spreadsheet client) calls Wait() instead.
//
// Every request ends in exactly one WebResult:
// - ConnectionError: no usable answer. Name lookup, connect, TLS (certificates are always
//   checked), a timeout or a too-slow transfer, a body cut short, too many redirects, an
//   address the policy refuses (see WebAddressPolicy.h; checked before connecting, also for
//   every redirect target), or the request was aborted.
// - ProtocolError: the server answered with status 400 or above. The body is still kept.
// - DataProcessingError: the body is larger than maxBodyBytes (announced or received), it
//   could not be decompressed, or the caller reported that it could not decode it.
// - Success: anything else, including 2xx and 3xx answers that are not followed.
//
// Threads: the getters read the result only once IsDone() is true (before that they read
// InProgress, 0 and empty), so the main thread never races the worker. Dropping the last
// shared_ptr aborts a request in flight: the worker notices within about a second and ends on
// its own; it shares only its own record with us, so nothing dangles. When the engine shuts
// down it drops the routines and behaviours that hold requests, which aborts them; the workers
// still running are joined at exit (or by AbortAll).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace th {

enum class WebResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

const char* WebResultName(WebResult result);

// Per-request limits. The defaults suit small text and images over a mobile network.
struct WebRequestSettings {
    // Seconds to establish the connection: name lookup, TCP and TLS handshakes. Above 0.
    double connectTimeoutSeconds = 10;
    // Seconds for the whole exchange, every redirect included. Above 0.
    double totalTimeoutSeconds = 30;
    // A transfer that averages fewer than lowSpeedBytesPerSecond over lowSpeedSeconds (whole
    // seconds) is aborted as a ConnectionError. lowSpeedSeconds 0 turns the check off. The
    // check also covers a server that accepts and then says nothing.
    long lowSpeedBytesPerSecond = 100;
    long lowSpeedSeconds = 10;
    // Largest body accepted, after decompression. Images may ask for more.
    size_t maxBodyBytes = size_t(8) << 20;
    // Redirects followed; one more is a ConnectionError ("too many redirects"), so with 0 any
    // redirect answer fails. A 3xx answer without a Location header is a Success.
    int maxRedirects = 5;
    // Extra request headers, e.g. {"User-Agent", "GameDesignData"}. A name or value holding a
    // control character refuses the request (ConnectionError) rather than send a mangled one.
    std::vector<std::pair<std::string, std::string>> headers;
};

class WebRequest {
public:
    // Starts a GET at once and returns without waiting. A refused address or header ends the
    // request before it starts: it is already done when Get returns.
    static std::shared_ptr<WebRequest> Get(std::string url, WebRequestSettings settings = {});

    // Aborts every request in flight and waits for their workers to end. For shutdown and
    // tests; called by itself when the process exits.
    static void AbortAll();

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    bool IsDone() const;
    // Blocks the calling thread until the request ends. Never on the main thread: the frame
    // must not wait for the network.
    void Wait() const;
    // Ends the request as a ConnectionError ("aborted") if it is still in flight.
    void Abort();
    // For the caller that could not decode a successful body (a bad image, bad text): turns the
    // result into a DataProcessingError with this message. Main thread, after IsDone().
    void ReportDecodeError(std::string message);

    const std::string& url() const { return url_; }
    WebResult result() const;
    // The last answer's status code, 0 when no answer came.
    long responseCode() const;
    // The Content-Type header of the last answer, as sent (parameters included); may be empty.
    const std::string& contentType() const;
    // The body as received (decompressed, never re-encoded). text() and data() are the same
    // bytes; the feeds and exports the game reads are UTF-8.
    const std::string& text() const;
    std::span<const std::uint8_t> data() const;
    // Empty on Success; otherwise one line saying what went wrong, e.g. "HTTP/1.1 404 Not Found"
    // or curl's description. Names hosts but never paths or queries.
    const std::string& error() const;

    struct State;

private:
    WebRequest(std::shared_ptr<State> state, std::string url);

    std::shared_ptr<State> state_;
    std::string url_;
};

} // namespace th
