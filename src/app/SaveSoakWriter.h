#pragma once
// --soak-log FILE: while the game plays, commits a little progress of its own every frame and,
// after each commit has returned, appends "key<TAB>int|str<TAB>value" to FILE with one write(2),
// so a process killed at any moment leaves a log of commits that the store must still hold.
// scripts/soak kills the game over and over and compares the two. Keys start with "Soak" and
// count on from the save's "SoakNext", so runs on the same save add to it.

#include "engine/core/Engine.h"

#include <cstdint>
#include <string>

namespace th {

class SaveSoakWriter final : public EngineSystem {
public:
    // False (and a message in `error`) when the log cannot be opened.
    bool Open(const std::string& logFile, std::string& error);
    ~SaveSoakWriter() override;
    void Render() override; // once a frame, after the game's own writes

private:
    void Logged(const std::string& key, const char* type, const std::string& value);

    int fd_ = -1;
    int32_t next_ = 0;
};

} // namespace th
