// trailhaul-promo-server: a small HTTP server on 127.0.0.1 that stands in for the published
// spreadsheet, so the menu's posters show on a machine without it. It serves the files that a
// manifest lists (content/promo-sample/manifest.json): the promoted-game export, the
// worksheets feed, the cells feeds and the poster images. In text files "{{base}}" becomes the
// server's own address, so feeds and exports can point at it whatever port it got. A route may
// answer late, as a phone's network would.
//
// It stops on SIGINT or SIGTERM. Only 127.0.0.1 is bound: it is for this machine's game.

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

constexpr const char* kUsageText =
    "usage: trailhaul-promo-server --root DIR [--port N] [--port-file FILE]\n"
    "  --root DIR        the sample folder, with its manifest.json\n"
    "  --port N          the port on 127.0.0.1 (default 0: one the system picks)\n"
    "  --port-file FILE  once listening, write the port there (for scripts)\n";

constexpr const char* kBaseMark = "{{base}}";

struct Route {
    std::string contentType;
    std::string body;
    bool text = false; // "{{base}}" is replaced when served
    std::chrono::milliseconds delay{0};
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    std::ostringstream body;
    body << in.rdbuf();
    return body.str();
}

// Path -> answer, from the manifest: {"routes": [{"path", "file", "type", "delayMs"?}]}. Text
// types get the base address put in; images are served as they are.
std::map<std::string, Route> LoadRoutes(const std::filesystem::path& root) {
    nlohmann::json manifest = nlohmann::json::parse(ReadFile(root / "manifest.json"));
    std::map<std::string, Route> routes;
    for (const auto& entry : manifest.at("routes")) {
        Route route;
        route.contentType = entry.at("type").get<std::string>();
        route.body = ReadFile(root / entry.at("file").get<std::string>());
        route.text = !route.contentType.starts_with("image/");
        route.delay = std::chrono::milliseconds(entry.value("delayMs", 0));
        routes[entry.at("path").get<std::string>()] = std::move(route);
    }
    return routes;
}

std::string WithBase(std::string body, const std::string& base) {
    const std::string mark = kBaseMark;
    for (size_t at = body.find(mark); at != std::string::npos; at = body.find(mark, at + base.size()))
        body.replace(at, mark.size(), base);
    return body;
}

bool WritePortFile(const std::string& path, int port) {
    // Written aside and renamed, so a script polling for the file never reads half of it.
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial);
        if (!(out << port << "\n")) return false;
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    return !error;
}

} // namespace

int main(int argc, char** argv) {
    std::string root;
    std::string portFile;
    int port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "%s", kUsageText);
            return kUsage;
        }
        std::string value = argv[++i];
        if (a == "--root") root = value;
        else if (a == "--port-file") portFile = value;
        else if (a == "--port") {
            try {
                port = std::stoi(value);
            } catch (const std::exception&) {
                port = -1;
            }
            if (port < 0 || port > 65535) {
                std::fprintf(stderr, "trailhaul-promo-server: bad port %s\n%s", value.c_str(), kUsageText);
                return kUsage;
            }
        } else {
            std::fprintf(stderr, "%s", kUsageText);
            return kUsage;
        }
    }
    if (root.empty()) {
        std::fprintf(stderr, "%s", kUsageText);
        return kUsage;
    }

    std::map<std::string, Route> routes;
    try {
        routes = LoadRoutes(root);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "trailhaul-promo-server: cannot load %s/manifest.json: %s\n", root.c_str(), e.what());
        return kFailed;
    }

    // The signals are taken by one thread that stops the server; the server's threads never
    // see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    httplib::Server server;
    if (port == 0) port = server.bind_to_any_port("127.0.0.1");
    else if (!server.bind_to_port("127.0.0.1", port)) port = -1;
    if (port <= 0) {
        std::fprintf(stderr, "trailhaul-promo-server: cannot listen on 127.0.0.1\n");
        return kFailed;
    }
    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    server.Get(".*", [&](const httplib::Request& request, httplib::Response& response) {
        auto found = routes.find(request.path);
        if (found == routes.end()) {
            response.status = 404;
            response.set_content("No such sample: " + request.path + "\n", "text/plain");
            return;
        }
        const Route& route = found->second;
        std::this_thread::sleep_for(route.delay);
        response.set_content(route.text ? WithBase(route.body, base) : route.body, route.contentType);
    });

    std::thread stopper([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        server.stop();
    });
    if (!portFile.empty() && !WritePortFile(portFile, port)) {
        std::fprintf(stderr, "trailhaul-promo-server: cannot write %s\n", portFile.c_str());
        kill(getpid(), SIGTERM);
    }
    std::fprintf(stderr, "trailhaul-promo-server: serving %s at %s\n", root.c_str(), base.c_str());
    bool served = server.listen_after_bind();
    // A stop that did not come from a signal still has to release the stopper.
    if (!served) kill(getpid(), SIGTERM);
    stopper.join();
    return served ? kOk : kFailed;
}
