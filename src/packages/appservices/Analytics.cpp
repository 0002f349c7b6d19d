/*
 * Turns each event into one JSON line and appends it to a file in the user data folder, opening
 * and closing the file on each call.
 */
#include "packages/appservices/Analytics.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/io/UserData.h"
#include "packages/appservices/App.h"

#include <ctime>
#include <fstream>
#include <mutex>

namespace th::appservices {

std::string Analytics::FilePath() { return UserDataDir() + "/analytics.jsonl"; }

void Analytics::LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) {
    if (!App::Exists()) return;
    static std::mutex mutex;
    static bool warned = false;
    // Guards both the append and `warned`, so lines from several threads do not mix and the
    // warning appears once.
    std::lock_guard lock(mutex);

    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    // An event "start" with the pair level and 3 ends as "event":"start","params":{"level":"3"};
    // values are written as text, even numbers.
    std::string line = std::string("{\"time\":\"") + stamp + "\",\"event\":" + QuoteJson(name) + ",\"params\":{";
    for (size_t i = 0; i < params.size(); ++i) {
        if (i > 0) line += ',';
        line += QuoteJson(params[i].first);
        line += ':';
        line += QuoteJson(params[i].second);
    }
    line += "}}\n";

    std::ofstream out;
    if (EnsureDirectory(UserDataDir())) out.open(FilePath(), std::ios::app);
    // If the folder or file could not be opened, this write fails and leads to the warning.
    if (out << line) return;
    if (!warned) Log::Warning("Analytics: cannot write " + FilePath() + "; events are dropped");
    warned = true;
}

} // namespace th::appservices
