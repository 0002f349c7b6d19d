/*
 * Runs each GET as a blocking curl transfer on its own thread and publishes the outcome through a
 * shared State. Get tidies the settings and checks the address and headers, then either finishes
 * the request on the spot or gives the State to Workers. There Run calls Perform, which follows
 * redirects itself, and Finish stores the outcome and sets `done`. That flag is the handover: the
 * worker owns the result fields before it, readers use them after it. `cancel` travels the other
 * way and is polled by curl's progress callback.
 */
#include "engine/net/WebRequest.h"

#include "engine/net/WebAddressPolicy.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cctype>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace th {

// Owned by both the request and its worker, so whichever ends last frees it. Workers holds only a
// weak_ptr, so its thread list does not keep finished bodies in memory.
struct WebRequest::State {
    std::string url; // normalized by the address policy
    bool loopback = false;
    WebRequestSettings settings;
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::mutex mutex;
    std::condition_variable finished;

    // Written by the worker before `done`; read by everyone else only after it.
    WebResult result = WebResult::InProgress;
    long code = 0;
    std::string contentType;
    std::string body;
    std::string error;
};

namespace {

using State = WebRequest::State;
using Clock = std::chrono::steady_clock;

const std::string kNothing;

// Has to be the last step: the release store pairs with the acquire load in IsDone, which makes
// everything written before it visible to the reader.
void Finish(State& s, WebResult result, std::string error = {}) {
    s.result = result;
    s.error = std::move(error);
    {
        // Without the lock, a Wait that has just seen `done` as false could miss the notification
        // and sleep forever.
        std::lock_guard lock(s.mutex);
        s.done.store(true, std::memory_order_release);
    }
    s.finished.notify_all();
}

// What one transfer's callbacks share. Lives on the worker's stack for one Perform.
struct Transfer {
    State* state;
    std::string statusLine;
    bool tooLarge = false;
};

// Receives the body in pieces. Returning less than n makes curl stop with a write error, which
// Perform tells apart by tooLarge. With a limit of 1000 bytes and 900 held, a piece of 100 is kept
// and one of 101 ends the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->state->body.size() + n > t->state->settings.maxBodyBytes) {
        t->tooLarge = true;
        return 0;
    }
    try {
        t->state->body.append(data, n);
    } catch (...) {
        // Exceptions must not cross curl's C frames; a body we cannot hold counts as too large.
        t->tooLarge = true;
        return 0;
    }
    return n;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string_view line(data, n);
    // Interim answers (100 Continue) come first, so the last status line is the real one.
    if (line.starts_with("HTTP/")) {
        // The line may become the request's error text, so its line ending is cut off.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
            line.remove_suffix(1);
        try {
            t->statusLine.assign(line);
        } catch (...) {
            return 0;
        }
    }
    return n;
}

// curl calls this at least about once a second, even while nothing arrives, which bounds how
// long an aborted request keeps its worker.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    // A nonzero return makes curl stop with CURLE_ABORTED_BY_CALLBACK. Relaxed order is enough
    // because the flag guards no other data.
    return t->state->cancel.load(std::memory_order_relaxed) ? 1 : 0;
}

// Other 3xx codes, such as 304, are not followed and end as Success.
bool IsRedirect(long code) {
    return code == 301 || code == 302 || code == 303 || code == 307 || code == 308;
}

// A tab is legal inside a header value; a carriage return or line feed would start a new header
// line.
bool HasControl(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7f; });
}

// A colon or space is not among the marks, so "X-Key:" and "User Agent" both fail, as does an
// empty name.
bool IsHeaderName(std::string_view name) {
    constexpr std::string_view kTokenMarks = "!#$%&'*+-.^_`|~";
    return !name.empty() && std::all_of(name.begin(), name.end(), [&](unsigned char c) {
        return std::isalnum(c) || kTokenMarks.find(char(c)) != std::string_view::npos;
    });
}

std::string BadHeader(const WebRequestSettings& settings) {
    for (auto& [name, value] : settings.headers) {
        if (!IsHeaderName(name)) return "the header name \"" + name + "\" is not a valid token";
        if (HasControl(value)) return "the value of header " + name + " holds a control character";
    }
    return {};
}

struct Outcome {
    Outcome() = default;
    Outcome(WebResult r, std::string e = {}) : result(r), error(std::move(e)) {}
    WebResult result = WebResult::ConnectionError;
    std::string error;
};

struct CurlDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// Makes the whole exchange on the worker, using one curl handle for every hop so that connections
// can be reused. Each round of the loop either returns an outcome or moves url and loopback on to
// the next target.
Outcome Perform(State& s) {
    // Catches an abort that came before the thread got going.
    if (s.cancel) return Outcome(WebResult::ConnectionError, "The request was aborted");
    const WebRequestSettings& cfg = s.settings;

    // Everything the handle points at is declared before it, so it outlives the handle.
    Transfer t{&s, {}, false};
    char errorText[CURL_ERROR_SIZE] = {};
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    for (auto& [name, value] : cfg.headers) {
        std::string line = name + ": " + value;
        // On failure curl returns null and leaves the old list alone, so `headers` keeps owning it
        // until the append has worked.
        curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
        if (!grown) return Outcome(WebResult::ConnectionError, "Cannot start a transfer (out of memory)");
        // The grown list contains the old one; reset without this release would free nodes still
        // in use.
        headers.release();
        headers.reset(grown);
    }
    std::unique_ptr<CURL, CurlDeleter> easy(curl_easy_init());
    if (!easy) return Outcome(WebResult::ConnectionError, "Cannot start a transfer (out of memory)");
    CURL* e = easy.get();

    // Keeps curl from using signals for its timeouts, which does not work in a program with many
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed by hand below, so each target passes the address policy first.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Trailhaul");
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers.get());
    // Rounding up matters because curl reads 0 as its default timeout: 0.0004 s is 0.4 ms and
    // becomes 1, not 0.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, long(std::ceil(cfg.connectTimeoutSeconds * 1000)));
    if (cfg.lowSpeedSeconds > 0) {
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, cfg.lowSpeedBytesPerSecond);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, cfg.lowSpeedSeconds);
    }
    // Stops a body whose announced size is too large; OnBody catches one that grows past the limit
    // as it arrives.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(cfg.maxBodyBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
    // Despite the name, 0 switches progress calls on; without them `cancel` would go unnoticed
    // during a transfer.
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);

    // One deadline covers all hops: with 30 s in total and 12 s used by the first, the second gets
    // at most 18,000 ms.
    const auto deadline = Clock::now() + std::chrono::duration<double>(cfg.totalTimeoutSeconds);
    std::string url = s.url;
    bool loopback = s.loopback;
    for (int redirects = 0;; ++redirects) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // curl takes a timeout of 0 as no limit, so a spent budget must end here. A remainder of
        // 0.4 ms is cut to 0 and ends too.
        if (left <= 0) return Outcome(WebResult::ConnectionError, "Timed out while following redirects");
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, long(left));
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        // A proxy is for reaching the internet; this machine is reached directly.
        curl_easy_setopt(e, CURLOPT_NOPROXY, loopback ? "*" : nullptr);
        // Each hop starts empty, so a redirect page's body neither counts toward the limit nor
        // ends up in front of the real one.
        s.body.clear();
        t.statusLine.clear();
        errorText[0] = '\0';

        CURLcode rc = curl_easy_perform(e);
        long code = 0;
        curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code);
        s.code = code;
        char* type = nullptr;
        curl_easy_getinfo(e, CURLINFO_CONTENT_TYPE, &type);
        // `type` points into the curl handle, so the text is copied before the handle goes away.
        s.contentType = type ? type : "";

        if (rc == CURLE_ABORTED_BY_CALLBACK)
            return Outcome(WebResult::ConnectionError, "The request was aborted");
        // Tested before the general error below, because a stop by OnBody arrives as an ordinary
        // write error.
        if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
            return Outcome(WebResult::DataProcessingError, "The body is larger than the limit of " +
                                                               std::to_string(cfg.maxBodyBytes) + " bytes");
        if (rc == CURLE_BAD_CONTENT_ENCODING)
            return Outcome(WebResult::DataProcessingError, std::string("Cannot decompress the body: ") +
                                                               (errorText[0] ? errorText : "bad encoding"));
        if (rc != CURLE_OK)
            return Outcome(WebResult::ConnectionError, errorText[0] ? errorText : curl_easy_strerror(rc));

        char* location = nullptr;
        // curl has already resolved a relative Location against the current address. The text
        // belongs to the handle, so it is used up before the next transfer starts.
        curl_easy_getinfo(e, CURLINFO_REDIRECT_URL, &location);
        if (IsRedirect(code) && location) {
            // `redirects` counts those already followed: with a limit of 5, the sixth redirect
            // answer finds it at 5 and fails.
            if (redirects == cfg.maxRedirects)
                return Outcome(WebResult::ConnectionError,
                               "Too many redirects (more than " + std::to_string(cfg.maxRedirects) + ")");
            WebAddressCheck next = CheckWebAddress(location);
            if (!next.allowed)
                return Outcome(WebResult::ConnectionError, "Refused a redirect: " + next.refusal);
            // These two change together, since the next round chooses proxy use from `loopback`.
            url = std::move(next.normalized);
            loopback = next.loopback;
            continue;
        }
        if (code >= 400)
            return Outcome(WebResult::ProtocolError,
                           t.statusLine.empty() ? "HTTP status " + std::to_string(code) : t.statusLine);
        return Outcome(WebResult::Success);
    }
}

void Run(std::shared_ptr<State> state) {
    // Done is set only after curl's handle is cleaned up, so joining a done worker never waits.
    Outcome outcome;
    // An exception that leaves a thread function ends the program, so a failed allocation, for
    // example, becomes a result here.
    try {
        outcome = Perform(*state);
    } catch (const std::exception& e) {
        outcome = Outcome(WebResult::ConnectionError, std::string("The transfer failed: ") + e.what());
    }
    Finish(*state, outcome.result, std::move(outcome.error));
}

// Every worker thread, so that none outlives the process or runs on after AbortAll.
class Workers {
public:
    // The first use of TheWorkers runs this, before a worker exists; the matching cleanup waits
    // until AbortAll has joined the threads.
    Workers() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~Workers() {
        AbortAll();
        curl_global_cleanup();
    }

    void Start(const std::shared_ptr<State>& state) {
        std::lock_guard lock(mutex_);
        // Finished threads are collected only here and in AbortAll, so the last ones stay joinable
        // until one of these runs.
        Reap();
        // Room first: a std::thread that cannot be stored would end the program.
        running_.reserve(running_.size() + 1);
        std::thread worker(Run, state);
        running_.push_back({std::move(worker), state});
    }

    // Flags every worker first and joins afterwards, so they wind down side by side. The list is
    // swapped out so that the joins, which may take a second, happen without the lock.
    void AbortAll() {
        std::vector<Worker> stopping;
        {
            std::lock_guard lock(mutex_);
            for (auto& w : running_)
                if (auto s = w.state.lock()) s->cancel = true;
            stopping.swap(running_);
        }
        for (auto& w : stopping)
            w.thread.join();
    }

private:
    struct Worker {
        std::thread thread;
        std::weak_ptr<State> state;
    };

    // Joins the workers that have finished; a done worker is only returning, so this does not
    // wait.
    void Reap() {
        std::erase_if(running_, [](Worker& w) {
            auto s = w.state.lock();
            // An expired state means the worker has already let go of it, so it can be joined just
            // like a done one.
            if (s && !s->done) return false;
            w.thread.join();
            return true;
        });
    }

    std::mutex mutex_;
    std::vector<Worker> running_;
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

// NaN fails the comparison and infinity fails isfinite, so both give the fallback, as do 0 and
// negatives.
double Positive(double value, double fallback) {
    return value > 0 && std::isfinite(value) ? value : fallback;
}

} // namespace

const char* WebResultName(WebResult result) {
    switch (result) {
    case WebResult::InProgress:
        return "InProgress";
    case WebResult::Success:
        return "Success";
    case WebResult::ConnectionError:
        return "ConnectionError";
    case WebResult::ProtocolError:
        return "ProtocolError";
    case WebResult::DataProcessingError:
        return "DataProcessingError";
    }
    return "?";
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestSettings settings) {
    // Comes first so that curl's global setup precedes the address check, which uses curl too.
    Workers& workers = TheWorkers();
    assert(settings.connectTimeoutSeconds > 0 && settings.totalTimeoutSeconds > 0 &&
           "WebRequestSettings: timeouts must be above 0 seconds");
    assert(settings.maxRedirects >= 0 && "WebRequestSettings: maxRedirects must not be negative");
    // Where asserts are compiled out, bad values are replaced instead: a connect timeout of -3
    // becomes the default 10.
    WebRequestSettings defaults;
    settings.connectTimeoutSeconds = Positive(settings.connectTimeoutSeconds, defaults.connectTimeoutSeconds);
    settings.totalTimeoutSeconds = Positive(settings.totalTimeoutSeconds, defaults.totalTimeoutSeconds);
    settings.maxRedirects = std::max(settings.maxRedirects, 0);
    settings.lowSpeedSeconds = std::max(settings.lowSpeedSeconds, 0L);

    auto state = std::make_shared<State>();
    state->settings = std::move(settings);
    std::shared_ptr<WebRequest> request(new WebRequest(state, std::move(url)));

    // url_ keeps the address as the caller gave it; the transfer uses the normalized form in the
    // State.
    WebAddressCheck check = CheckWebAddress(request->url_);
    std::string badHeader = BadHeader(state->settings);
    if (!check.allowed) {
        Finish(*state, WebResult::ConnectionError, "Refused before connecting: " + check.refusal);
    } else if (!badHeader.empty()) {
        Finish(*state, WebResult::ConnectionError, "Refused before connecting: " + badHeader);
    } else {
        state->url = std::move(check.normalized);
        state->loopback = check.loopback;
        try {
            // A thread that cannot start throws before anything is stored in the list, so
            // finishing the request here is its only ending.
            workers.Start(state);
        } catch (const std::system_error& e) {
            Finish(*state, WebResult::ConnectionError,
                   std::string("Cannot start a worker thread: ") + e.what());
        }
    }
    return request;
}

void WebRequest::AbortAll() {
    TheWorkers().AbortAll();
}

WebRequest::WebRequest(std::shared_ptr<State> state, std::string url)
    : state_(std::move(state)), url_(std::move(url)) {}

WebRequest::~WebRequest() {
    Abort();
}

bool WebRequest::IsDone() const {
    return state_->done.load(std::memory_order_acquire);
}

// The predicate is tested before sleeping, so a request that is already done returns at once.
void WebRequest::Wait() const {
    std::unique_lock lock(state_->mutex);
    state_->finished.wait(lock, [&] { return state_->done.load(std::memory_order_acquire); });
}

// Only asks: the request stays in flight until the worker sees the flag, and a transfer that
// completes first keeps its real result.
void WebRequest::Abort() {
    if (!IsDone()) state_->cancel = true;
}

// Writes without a lock, which works because the worker no longer touches the State after `done`.
// Status code and body stay as they were.
void WebRequest::ReportDecodeError(std::string message) {
    assert(IsDone() && "ReportDecodeError: the request has not ended yet; wait for it first");
    if (!IsDone()) return;
    state_->result = WebResult::DataProcessingError;
    state_->error = std::move(message);
}

WebResult WebRequest::result() const {
    return IsDone() ? state_->result : WebResult::InProgress;
}
long WebRequest::responseCode() const {
    return IsDone() ? state_->code : 0;
}
// The reference points into the State, so it must not outlive the request. One taken before the
// end refers to kNothing and stays empty; call again once done.
const std::string& WebRequest::contentType() const {
    return IsDone() ? state_->contentType : kNothing;
}
const std::string& WebRequest::text() const {
    return IsDone() ? state_->body : kNothing;
}
const std::string& WebRequest::error() const {
    return IsDone() ? state_->error : kNothing;
}

// A view of the same bytes, not a copy, so it has the same lifetime.
std::span<const std::uint8_t> WebRequest::data() const {
    const std::string& body = text();
    return {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()};
}

} // namespace th
