#pragma once
// One game picked from the game list: its store page, poster image and name.

#include <string>

namespace th {

struct GetRandomGame {
    std::string randomGameUrl;
    std::string randomImageGameUrl; // "" when the sheet gives the game no poster
    std::string randomGameName;
};

} // namespace th
