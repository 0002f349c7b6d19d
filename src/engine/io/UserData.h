#pragma once
// The player's data folder: "$XDG_DATA_HOME/trailhaul", or "~/.local/share/trailhaul" when
// XDG_DATA_HOME is unset, empty or relative. Saves, the advertiser id and analytics live here.
// Creates nothing; callers make the folder when they first write.

#include <string>

namespace th {

std::string UserDataDir();
// Creates the folder (and its parents, mode 0700) if needed; false if it cannot be made.
bool EnsureDirectory(const std::string& path);

} // namespace th
