/*
 * Works out the player's data folder from XDG_DATA_HOME, then HOME, then the user database, then
 * the working directory, and creates folders on request.
 */
#include "engine/io/UserData.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

namespace th {

std::string UserDataDir() {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/trailhaul";
    const char* home = std::getenv("HOME");
    std::string homeDir = home && home[0] ? home : "";
    if (homeDir.empty()) {
        passwd entry{};
        passwd* found = nullptr;
        std::array<char, 4096> buffer{};
        // A user with no entry also returns 0 but leaves found null, hence both checks.
        if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
            homeDir = found->pw_dir;
    }
    return (homeDir.empty() ? std::string(".") : homeDir) + "/.local/share/trailhaul";
}

bool EnsureDirectory(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    // False can also mean that another process made the folder since the check above, so look
    // again.
    if (!std::filesystem::create_directories(path, ec)) return std::filesystem::is_directory(path, ec);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, ec);
    return true;
}

} // namespace th
