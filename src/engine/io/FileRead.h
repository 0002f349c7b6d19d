#pragma once
// Reading a whole file that comes from outside the program: content (scenes, prefabs, roads,
// heightmaps, images, sounds, fonts), settings, the player's data folder. Every such read goes
// through here so one rule holds everywhere: only a regular file is read (a FIFO, a device or a
// folder is refused at once, never waited on) and never more than the caller's limit, so a
// path such as /dev/zero cannot grow memory without end. Safe on any thread.

#include <cstddef>
#include <string>

namespace th {

// Limits for the kinds of file the game reads whole, each far above the largest shipped one.
// Scenes, prefabs, roads and heightmaps: the largest shipped is about 0.5 MB. A scene of the
// limit's size in the smallest objects takes about 0.5 GB to build.
inline constexpr std::size_t kContentJsonLimit = std::size_t(8) << 20;
// The settings file: the shipped one is a few hundred bytes.
inline constexpr std::size_t kSettingsFileLimit = std::size_t(256) << 10;
// Images, fonts and sounds: the largest shipped is a 0.25 MB sound, a system font about 0.7 MB.
inline constexpr std::size_t kMediaFileLimit = std::size_t(64) << 20;

struct FileRead {
    enum class Status {
        Ok,
        Missing,    // no such file (or a folder on the way is missing)
        NotRegular, // a FIFO, a device, a socket or a folder
        TooLarge,   // more than the limit
        Unreadable, // any other failure: permissions, an I/O error
    };
    Status status = Status::Ok;
    std::string path;
    // For every status but Ok, what went wrong as said of the file: "not found", "is a FIFO, not
    // a regular file", "is larger than 16 MiB", "cannot be read: Permission denied".
    std::string reason;
    // The path and the reason: "x.json is a FIFO, not a regular file".
    std::string Error() const { return path + " " + reason; }
    explicit operator bool() const { return status == Status::Ok; }
};

// Reads all of `path` into `text` (emptied first). Opening never blocks, whatever the path names.
FileRead ReadWholeFile(const std::string& path, std::size_t maxBytes, std::string& text);

} // namespace th
