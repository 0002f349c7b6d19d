#include "SaveSoakWriter.h"

#include "engine/core/Log.h"
#include "engine/io/OutputFile.h"
#include "engine/io/Prefs.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace th {

bool SaveSoakWriter::Open(const std::string& logFile, std::string& error) {
    std::string reason;
    fd_ = OpenOutputFile(logFile, reason);
    if (fd_ < 0) {
        error = "cannot open the soak log " + logFile + ": " + reason;
        return false;
    }
    next_ = Prefs::GetInt("SoakNext");
    return true;
}

SaveSoakWriter::~SaveSoakWriter() {
    if (fd_ >= 0) ::close(fd_);
}

void SaveSoakWriter::Logged(const std::string& key, const char* type, const std::string& value) {
    // One write of the whole line: a kill leaves it either all there or not at all.
    std::string line = key + "\t" + type + "\t" + value + "\n";
    if (::write(fd_, line.data(), line.size()) != ssize_t(line.size()))
        Log::Error("Soak: cannot append to the log: " + std::string(std::strerror(errno)));
}

void SaveSoakWriter::Render() {
    if (fd_ < 0) return;
    const int32_t step = next_;
    // A value that differs from its key's number, so a value landing under the wrong key shows.
    const int32_t number = int32_t((int64_t(step) * 7919 + 13) % 2147483647);
    const std::string intKey = "SoakInt_" + std::to_string(step);
    if (Prefs::Current().WriteInt(intKey, number)) Logged(intKey, "int", std::to_string(number));
    const std::string textKey = "SoakText_" + std::to_string(step);
    const std::string text = "step " + std::to_string(step);
    if (Prefs::Current().WriteString(textKey, text)) Logged(textKey, "str", text);
    if (Prefs::Current().WriteInt("SoakNext", step + 1)) {
        Logged("SoakNext", "int", std::to_string(step + 1));
        next_ = step + 1;
    }
}

} // namespace th
