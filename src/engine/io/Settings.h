#pragma once
// Deployment values the game needs but that are not its logic: the advertising key, store
// pages, the feed host and spreadsheet, the promoted-game export. They come from
// <content>/settings.json, optionally overridden key by key by a second file (--settings FILE).
// Keys are dotted paths into the JSON objects: "ads.appKey". Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace th {

class Settings {
public:
    using Value = std::variant<std::string, double, bool>;

    struct LoadResult {
        bool ok = true; // both files were read
        // A path named something that is not a settings file at all: not a regular file (a
        // FIFO, a device, a folder) or larger than the limit (engine/io/FileRead.h).
        bool refused = false;
        bool overrideOk = true; // the override file was read (or none was named)
        explicit operator bool() const { return ok; }
    };

    // Replaces every value with the base file's, then lays the override file's on top. A file
    // that is missing, not a JSON object, nested more than 64 levels or holding a dotted key
    // longer than 256 characters is an error line naming it and adds nothing; the game runs on
    // with what could be read (features whose settings are missing say so when used).
    static LoadResult Load(const std::string& baseFile, const std::string& overrideFile = "");

    // A missing key, or one of another type, gives the fallback (a wrong type also warns).
    static std::string GetString(std::string_view key, const std::string& fallback = "");
    static double GetNumber(std::string_view key, double fallback = 0);
    static bool GetBool(std::string_view key, bool fallback = false);
    static bool Has(std::string_view key);

    // For tests and tools: set or clear values in memory.
    static void Set(std::string_view key, Value value);
    static void Clear();

private:
    static std::map<std::string, Value, std::less<>>& Values();
};

} // namespace th
