/*
 * Turns the titled worksheet into three parallel lists and picks from them at random. Each push
 * and erase is made on all three, because RandomGame reads them with one index.
 */
#include "game/promo/GameURL.h"

#include "engine/core/Format.h"
#include "engine/core/Random.h"

#include <algorithm>
#include <stdexcept>

namespace th {

GameURL::GameURL(std::string spreadsheetId, std::string ownStoreAddress)
    : Worksheet(std::move(spreadsheetId)), ownStoreAddress(std::move(ownStoreAddress)) {}

void GameURL::Parse(const Sheets& sheets) {
    gameName.clear();
    gameURL.clear();
    gameImageURL.clear();
    const auto found = sheets.find(sheetName);
    if (found == sheets.end()) throw std::out_of_range(Format("No worksheet is titled '{0}'", sheetName));
    for (const Category& game : found->second->GetCategories("Game Name")) {
        gameName.push_back(game.ParseString("Game Name"));
        gameURL.push_back(game.ParseString("Game URL"));
        gameImageURL.push_back(game.ParseString("Poster URL"));
    }
    const auto own = std::find(gameURL.begin(), gameURL.end(), ownStoreAddress);
    if (own == gameURL.end()) return;
    // The position is taken before any erase, as erasing from gameURL invalidates own. With the
    // own page second of three, index is 1 and the third game moves to 1 in each list.
    const auto index = own - gameURL.begin();
    gameName.erase(gameName.begin() + index);
    gameURL.erase(own);
    gameImageURL.erase(gameImageURL.begin() + index);
}

std::optional<GetRandomGame> GameURL::RandomGame() {
    const auto n = static_cast<int32_t>(gameURL.size());
    // With no games there is no index to draw, and randomNumber keeps its last value.
    if (n == 0) return std::nullopt;
    randomNumber = Random::Range(0, n);
    const auto i = static_cast<size_t>(randomNumber);
    return GetRandomGame{gameURL[i], gameImageURL[i], gameName[i]};
}

} // namespace th
