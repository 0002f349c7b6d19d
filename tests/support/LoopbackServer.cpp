#include "LoopbackServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace th::test {
namespace {

using namespace std::chrono_literals;

// Upper bounds for the streaming answers, so that a client which never hangs up cannot keep
// a test running.
constexpr auto kLongestSilence = 60s;
// 1 GiB, which Endless reaches after 16384 blocks of 64 KiB.
constexpr size_t kEndlessLimit = size_t(1) << 30;

// One shape for every kind of answer: Trickle uses the reply's body and perByte, Truncated the
// body and announced, while NoAnswer and Endless need nothing but the kind.
struct Route {
    enum class Kind { Reply, NoAnswer, Trickle, Truncated, Endless } kind = Kind::Reply;
    LoopbackServer::Reply reply;
    std::chrono::milliseconds perByte{0};
    size_t announced = 0;
};

struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateDeleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};

// A certificate for 127.0.0.1, valid for an hour, signed by its own key.
std::unique_ptr<httplib::Server> MakeTlsServer() {
    std::unique_ptr<EVP_PKEY, KeyDeleter> key(EVP_EC_gen("P-256"));
    std::unique_ptr<X509, CertificateDeleter> cert(X509_new());
    if (!key || !cert) throw std::runtime_error("LoopbackServer: cannot make a key or certificate");
    // The field counts from zero, so 2 means X.509 version 3, the one that may carry extensions
    // such as the alternative name below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting a minute in the past keeps the certificate from counting as not yet valid through a
    // small clock difference.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    // Clients that check the address look for it among the alternative names, as an IP entry
    // rather than a DNS name.
    X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
    if (san) {
        // Adds a copy, so the extension made here still has to be freed.
        X509_add_ext(cert.get(), san, -1);
        X509_EXTENSION_free(san);
    }
    // Signing comes last because the signature covers everything set above.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0)
        throw std::runtime_error("LoopbackServer: cannot sign the certificate");
    // The server takes its own references to both.
    return std::make_unique<httplib::SSLServer>(cert.get(), key.get());
}

} // namespace

struct LoopbackServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    int port = 0;
    bool tls = false;

    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    // The transparent comparison lets the accessors look up a string_view without building a
    // string.
    std::map<std::string, Route, std::less<>> routes;
    std::map<std::string, int, std::less<>> hits;
    std::map<std::string, httplib::Headers, std::less<>> lastHeaders;
    std::set<std::string, std::less<>> hungUp;

    void Add(std::string target, Route route) {
        std::lock_guard lock(mutex);
        // A target registered again gets the new route, but keeps its hits, headers and hung-up
        // mark.
        routes[std::move(target)] = std::move(route);
    }

    // Sleeps for `d` unless the server stops first; false if it stopped.
    bool Pause(std::chrono::milliseconds d) {
        std::unique_lock lock(mutex);
        return !stopped.wait_for(lock, d, [&] { return stopping; });
    }

    void MarkHungUp(const std::string& key) {
        std::lock_guard lock(mutex);
        hungUp.insert(key);
    }

    void Handle(const httplib::Request& req, httplib::Response& res) {
        Route route;
        std::string key;
        {
            // Held just for the lookup and the records. The NoAnswer case locks the same mutex
            // again, which would deadlock if this lock were still held.
            std::lock_guard lock(mutex);
            // The target includes the query and the path does not: "/a?x=1" first looks for a
            // route of exactly that name, then for "/a". Hits are filed under the name that
            // matched, and a 404 is not counted at all.
            auto found = routes.find(req.target);
            if (found == routes.end()) found = routes.find(req.path);
            if (found == routes.end()) {
                res.status = 404;
                res.set_content("no route for " + req.target, "text/plain");
                return;
            }
            key = found->first;
            // A copy, so the test may replace the route while this answer is still under way.
            route = found->second;
            ++hits[key];
            lastHeaders[key] = req.headers;
        }
        switch (route.kind) {
        case Route::Kind::Reply:
            res.status = route.reply.status;
            for (auto& [name, value] : route.reply.headers)
                res.set_header(name, value);
            res.set_content(route.reply.body, route.reply.contentType);
            return;
        case Route::Kind::NoAnswer: {
            std::unique_lock lock(mutex);
            // Waiting releases the mutex, so other requests go on. The client hears nothing until
            // the server stops or 60 s pass, and then gets a 503.
            stopped.wait_for(lock, kLongestSilence, [&] { return stopping; });
            res.status = 503;
            return;
        }
        case Route::Kind::Trickle: {
            std::string body = route.reply.body;
            auto perByte = route.perByte;
            // octet-stream: the server would otherwise compress the body and hold bytes back.
            res.set_chunked_content_provider(
                "application/octet-stream",
                [this, key, body, perByte](size_t offset, httplib::DataSink& sink) {
                    // The provider is called again with the number of bytes sent so far. "abc" at
                    // 100 ms a byte pauses and writes at offsets 0, 1 and 2, then ends properly at
                    // 3 after about 300 ms.
                    if (offset >= body.size()) {
                        sink.done();
                        return true;
                    }
                    // A stopping server breaks the answer off here without marking the client as
                    // hung up.
                    if (!Pause(perByte)) return false;
                    if (!sink.write(body.data() + offset, 1)) {
                        MarkHungUp(key);
                        return false;
                    }
                    return true;
                });
            return;
        }
        case Route::Kind::Truncated: {
            std::string sent = route.reply.body;
            // The announced length goes out as Content-Length. With 100 announced and 10 bytes to
            // send, the first call writes all 10, the next one at offset 10 returns false, and the
            // connection closes 90 bytes short.
            res.set_content_provider(route.announced, "application/octet-stream",
                                     [sent](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset >= sent.size()) return false; // hang up
                                         return sink.write(sent.data() + offset, sent.size() - offset);
                                     });
            return;
        }
        case Route::Kind::Endless: {
            res.set_chunked_content_provider("application/octet-stream",
                                             [this, key](size_t offset, httplib::DataSink& sink) {
                                                 // Shared by all Endless answers, as it is never
                                                 // changed.
                                                 static const std::string block(64 * 1024, '\0');
                                                 if (offset >= kEndlessLimit) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 // A failed write is how the server learns that the
                                                 // client has gone.
                                                 if (!sink.write(block.data(), block.size())) {
                                                     MarkHungUp(key);
                                                     return false;
                                                 }
                                                 return true;
                                             });
            return;
        }
        }
    }
};

// Everything that can throw comes before the thread starts, since destroying a std::thread that is
// still joinable ends the process.
LoopbackServer::LoopbackServer(Tls tls) : impl_(std::make_unique<Impl>()) {
    impl_->tls = tls == Tls::SelfSigned;
    impl_->server = impl_->tls ? MakeTlsServer() : std::make_unique<httplib::Server>();
    if (!impl_->server->is_valid())
        throw std::runtime_error("LoopbackServer: the server could not be set up");
    // One request per connection: a stopping server then has no idle connections to wait out.
    impl_->server->set_keep_alive_max_count(1);
    // The handler and the thread keep this address; the Impl lives on the heap and is freed after
    // the destructor has joined the thread.
    Impl* impl = impl_.get();
    impl_->server->Get(
        ".*", [impl](const httplib::Request& req, httplib::Response& res) { impl->Handle(req, res); });
    impl_->port = impl_->server->bind_to_any_port("127.0.0.1");
    if (impl_->port <= 0) throw std::runtime_error("LoopbackServer: cannot bind 127.0.0.1");
    // bind_to_any_port already listens, so requests made before the thread runs just queue.
    impl_->thread = std::thread([impl] { impl->server->listen_after_bind(); });
    // stop() does nothing to a server whose accept loop has not begun yet, so a server stopped
    // at once would never end: wait for the loop before handing the server out.
    auto deadline = std::chrono::steady_clock::now() + 10s;
    while (!impl_->server->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    if (!impl_->server->is_running()) {
        // Its thread holds the server, so there is no clean way back from here.
        std::fprintf(stderr, "LoopbackServer: the server on port %d did not start within 10 s\n",
                     impl_->port);
        std::abort();
    }
}

LoopbackServer::~LoopbackServer() {
    {
        // Set under the mutex so that a handler about to wait cannot miss the notification.
        // Waiting handlers are woken before the join; otherwise a NoAnswer request could hold it
        // up for as long as 60 s.
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server->stop();
    impl_->thread.join();
}

int LoopbackServer::port() const {
    return impl_->port;
}

std::string LoopbackServer::base() const {
    return std::string(impl_->tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port);
}

void LoopbackServer::Serve(std::string target, Reply reply) {
    Route route;
    route.reply = std::move(reply);
    impl_->Add(std::move(target), std::move(route));
}

// An ordinary reply with an empty body and a Location header; the target it points to needs a
// route of its own if it is on this server.
void LoopbackServer::Redirect(std::string target, std::string location, int status) {
    Route route;
    route.reply.status = status;
    route.reply.headers = {{"Location", std::move(location)}};
    impl_->Add(std::move(target), std::move(route));
}

void LoopbackServer::NoAnswer(std::string target) {
    Route route;
    route.kind = Route::Kind::NoAnswer;
    impl_->Add(std::move(target), std::move(route));
}

void LoopbackServer::Trickle(std::string target, std::string body, std::chrono::milliseconds perByte) {
    Route route;
    route.kind = Route::Kind::Trickle;
    route.reply.body = std::move(body);
    route.perByte = perByte;
    impl_->Add(std::move(target), std::move(route));
}

void LoopbackServer::Truncated(std::string target, size_t announced, std::string sent) {
    Route route;
    route.kind = Route::Kind::Truncated;
    route.announced = announced;
    route.reply.body = std::move(sent);
    impl_->Add(std::move(target), std::move(route));
}

void LoopbackServer::Endless(std::string target) {
    Route route;
    route.kind = Route::Kind::Endless;
    impl_->Add(std::move(target), std::move(route));
}

// Counted when the request is looked up, before its answer is sent, so a request still being
// answered is included.
int LoopbackServer::Hits(std::string_view target) const {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->hits.find(target);
    return found == impl_->hits.end() ? 0 : found->second;
}

// Empty both when the target was never requested and when its latest request lacked the header.
// The header's name is matched without regard to case.
std::string LoopbackServer::LastHeader(std::string_view target, std::string_view name) const {
    std::lock_guard lock(impl_->mutex);
    auto found = impl_->lastHeaders.find(target);
    if (found == impl_->lastHeaders.end()) return {};
    auto header = found->second.find(std::string(name));
    return header == found->second.end() ? std::string() : header->second;
}

// Just Trickle and Endless answers set this, and not until a write fails, which may be some time
// after the client closed; a test may have to poll.
bool LoopbackServer::HungUp(std::string_view target) const {
    std::lock_guard lock(impl_->mutex);
    return impl_->hungUp.find(target) != impl_->hungUp.end();
}

// Binding to port 0 makes the system pick a free port. The socket never listens and is closed
// again, so connections to that port are refused as long as nothing else takes it.
int LoopbackServer::ClosedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("LoopbackServer: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), size) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    // Checked after the close, so a failed bind or getsockname does not leak the socket.
    if (port == 0) throw std::runtime_error("LoopbackServer: cannot find a free port");
    return port;
}

} // namespace th::test
