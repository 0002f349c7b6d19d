/*
 * Sends a line to the live captures, the console and the log file, in that order, under one mutex
 * that also guards the settings and the captures' lines. Captures register their own address in
 * the shared state and are filled directly by Write. A failed file write is reported through
 * Error, which comes back into Write, so that call has to wait until the lock is released.
 */
#include "engine/core/Log.h"

#include "engine/io/OutputFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <mutex>

namespace th {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    std::string filePath;
    bool fileFailed = false; // its first write error has been reported
    bool console = true;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    // Created at first use, so logging also works from the constructors of other static objects.
    static LogState state;
    return state;
}

std::string Timestamp() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    // The remainder leaves the part within the second: 1234567 ms gives 567.
    int millis = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis);
    return text;
}

// The caller must hold the mutex. Clearing fileFailed lets the next file report its own first
// error.
void CloseLocked(LogState& s) {
    if (s.file) std::fclose(s.file);
    s.file = nullptr;
    s.filePath.clear();
    s.fileFailed = false;
}

} // namespace

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogState& s = State();
    std::string failure;
    {
        std::lock_guard lock(s.mutex);
        bool silenced = false;
        for (LogCapture* capture : s.captures) {
            capture->lines_.push_back({level, std::string(text)});
            // Overwritten at each step, so the capture registered last decides about the console.
            silenced = capture->silent_;
        }
        // A string_view need not end in a null character, so its length is passed along with the
        // pointer.
        if (s.console && !silenced)
            std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), int(text.size()), text.data());
        if (!s.file) return;
        std::fprintf(s.file, "%s [%s] %.*s\n", Timestamp().c_str(), LevelName(level), int(text.size()),
                     text.data());
        // Flushed line by line, so a full disk shows up at the line concerned and not at some
        // later one.
        if (std::fflush(s.file) == 0 && !std::ferror(s.file)) return;
        // Saved at once, because the calls that follow may change errno.
        int error = errno;
        // Later lines may fit again (space freed) and the console keeps every line; one report
        // is enough to know the file is incomplete.
        std::clearerr(s.file);
        if (s.fileFailed) return;
        s.fileFailed = true;
        failure = "Cannot write the log file " + s.filePath + ": " + std::strerror(error);
    }
    // Outside the block because the mutex is not recursive. The nested Write tries the file again;
    // if that fails too, fileFailed is already set and it stops there.
    Error(failure);
}

bool Log::SetFile(const std::string& path) {
    std::string error;
    int fd = OpenOutputFile(path, error);
    std::FILE* file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
    if (!file) {
        // A valid descriptor here means that fdopen failed. No FILE owns it, so it is closed by
        // hand, after errno has been turned into text.
        if (fd >= 0) {
            error = std::strerror(errno);
            ::close(fd);
        }
        Error("Cannot open the log file " + path + ": " + error);
        return false;
    }
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Reached only once the new file is open, so a failed SetFile leaves the previous file in use.
    CloseLocked(s);
    s.file = file;
    s.filePath = path;
    return true;
}

void Log::CloseFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

void Log::SetConsole(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

LogCapture::LogCapture(bool silent) : silent_(silent) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // Removed under the lock, so no Write on another thread is still using this capture when it
    // goes away.
    std::erase(s.captures, this);
}

// Returns a copy, as other threads may add lines as soon as the lock is released.
std::vector<LogLine> LogCapture::Lines() const {
    std::lock_guard lock(State().mutex);
    return lines_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(State().mutex);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& line) { return line.level == level && line.text == text; });
}

int LogCapture::Count(LogLevel level) const {
    std::lock_guard lock(State().mutex);
    return int(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.level == level; }));
}

void LogCapture::Clear() {
    std::lock_guard lock(State().mutex);
    lines_.clear();
}

} // namespace th
