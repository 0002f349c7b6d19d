#pragma once
// Analytics custom events, appended as JSON lines to <user data>/analytics.jsonl:
//   {"time":"2026-12-22T20:30:00Z","event":"name","params":{"key":"value"}}
// Events are only recorded once the default app exists (a failed start-up check leaves
// analytics off). A file that cannot be written is one warning, then silence.

#include <string>
#include <utility>
#include <vector>

namespace th::appservices {

class Analytics {
public:
    static void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params);
    static std::string FilePath();
};

} // namespace th::appservices
