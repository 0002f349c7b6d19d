#pragma once
// The makers' other games, read from the worksheet `sheetName` ("PlayStore") with the columns
// "Game Name", "Game URL" and "Poster URL": three parallel lists, one index per game. A game is
// a row with a filled name; this game's own store page is dropped (its first listing only).

#include "game/promo/GetRandomGame.h"
#include "game/promo/Worksheet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace th {

class GameURL : public Worksheet {
public:
    // `ownStoreAddress`: this game's store page, compared exactly (case and spaces count).
    GameURL(std::string spreadsheetId, std::string ownStoreAddress);

    std::vector<std::string> gameName;
    std::vector<std::string> gameURL;
    std::vector<std::string> gameImageURL;
    std::string sheetName = "PlayStore";
    int32_t randomNumber = 0; // the index of the last pick

    // A fresh uniform pick from the engine's random generator (main thread); none when the
    // list is empty.
    std::optional<GetRandomGame> RandomGame();

    using Worksheet::Parse;

protected:
    // Clears the lists, then fills them; throws std::out_of_range (lists left empty) when no
    // worksheet is titled `sheetName`.
    void Parse(const Sheets& sheets) override;

private:
    std::string ownStoreAddress;
};

} // namespace th
