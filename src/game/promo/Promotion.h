#pragma once
// The cross-promotion data of a run: the promoted game of a small export (poster, store page,
// name) and the game list of the published spreadsheet with the poster of a game picked from
// it. The services hub owns one and runs its routines; the menu's panels show what it holds.
//
// The promoted poster is shown once per fetch. When it arrives while a pop-up has registered
// (ShowPopUpWith) and is still there, that pop-up shows it at once. The fetch starts on the
// start-up screen, so it often arrives before there is a menu: it is then kept for the run's
// first menu, which takes it as it starts (TakeEarlyPopUp). Once a menu has started, a poster
// arriving with no menu open is dropped: a return to the menu from a mission has the rate
// prompt to show.
//
// Network reads never run in the frame: downloads are awaited, and the spreadsheet sync runs
// on a worker thread over a copy of the list, which is taken back once the sync is over;
// nothing reads the list in between. Main thread only.

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Texture.h"
#include "game/promo/GameURL.h"
#include "game/promo/GetRandomGame.h"
#include "game/promo/PosterCache.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace th {

class Promotion {
public:
    std::string MainString;                 // the export's reply body
    std::vector<std::string> splitedString; // that body split at commas
    std::string applinkURL;                 // the promoted game's store page
    std::string texturelinkURL;             // its poster image
    Texture marketingTexture;
    std::string marketingAppName;
    std::string base_urlget; // the export's address, setting "promo.exportAddress"
    GameURL gameURL{"", ""};
    std::optional<GetRandomGame> randomGame;
    Texture randomGameTexture; // none while the next poster is loading

    // Reads the settings "promo.exportAddress", "promo.feedHost" and "promo.spreadsheetId".
    // `ownStorePage` is this game's store page: never promoted, and left out of the list.
    void Configure(const std::string& ownStorePage);

    // Starts the export download and, a second later, the game list sync, each only when its
    // settings are there; their routines run on `host`.
    void Fetch(Behaviour& host);
    // Picks the next game of the list and loads its poster into randomGameTexture, on `host`;
    // nothing when the list is empty. A poster already downloaded in this run comes from memory.
    void PickGame(Behaviour& host);

    // The menu's pop-up, as it starts: `show` gets the promoted poster when it arrives while
    // `owner` is there. A later call replaces the earlier.
    void ShowPopUpWith(Ref<Behaviour> owner, std::function<void(const Texture&)> show);
    // The poster that came before the run's first menu, handed over once; empty otherwise.
    // Marks that a menu has started.
    Texture TakeEarlyPopUp();

private:
    Routine GetAllData(Behaviour& host);
    Routine GetTexture();
    Routine GetMarketingData(Behaviour& host);
    Routine GetGame();

    std::string ownStorePage;
    std::string feedHost; // setting "promo.feedHost"
    PosterCache posters;
    Ref<Behaviour> popUpOwner;
    std::function<void(const Texture&)> showPopUp;
    bool menuOpened = false;   // a menu has started in this run
    bool popUpWaiting = false; // marketingTexture came before any menu and is still to be shown
};

} // namespace th
