#pragma once
// The debug log: information, warnings and errors, to the console (stderr, so stdout stays free
// for machine-readable output) and optionally to a file. Safe to call from any thread.
// Tests capture lines with LogCapture and assert on the exact text.

#include <string>
#include <string_view>
#include <vector>

namespace th {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Appends every later line to `path`, a regular file or a character device (see
    // OutputFile.h). Returns false (and logs why, naming the path) if it cannot be opened. The
    // first line that cannot be written to it (a full disk, /dev/full) is reported once as an
    // error; the console keeps every line.
    static bool SetFile(const std::string& path);
    static void CloseFile();
    static void SetConsole(bool enabled);
};

// While alive, records every line written. A silent capture also keeps lines off the console,
// for tests that expect errors. Captures nest; the innermost silent one decides.
class LogCapture {
public:
    explicit LogCapture(bool silent = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(LogLevel level, std::string_view text) const;
    // Number of lines with this level (any text).
    int Count(LogLevel level) const;
    void Clear();

private:
    friend class Log;
    bool silent_;
    std::vector<LogLine> lines_;
};

const char* LevelName(LogLevel level);

} // namespace th
