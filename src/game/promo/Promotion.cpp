/*
 * Runs two independent chains of routines on the host: the export, then the pop-up poster; and the
 * game list, then the poster of a random game. Configure has to come before Fetch, which starts a
 * chain only when its settings are filled. Both chains load posters through the one cache.
 */
#include "game/promo/Promotion.h"

#include "engine/core/Log.h"
#include "engine/core/Task.h"
#include "engine/io/Settings.h"
#include "engine/net/Reachability.h"
#include "engine/net/WebRequest.h"
#include "game/promo/API.h"
#include "game/promo/PromotionExport.h"

namespace th {
namespace {

constexpr float kSyncDelaySeconds = 1;

// The request's error comes first, as it always has; the address says which poster it was.
void PosterWarning(const std::string& error, const std::string& address) {
    Log::Warning("error:" + error + " (poster " + address + ")");
}

// The export is three short values; anything much longer is not what we asked for.
WebRequestSettings ExportLimits() {
    WebRequestSettings settings;
    settings.connectTimeoutSeconds = 10;
    settings.totalTimeoutSeconds = 20;
    settings.maxBodyBytes = 64 << 10;
    return settings;
}

} // namespace

void Promotion::Configure(const std::string& ownPage) {
    ownStorePage = ownPage;
    base_urlget = Settings::GetString("promo.exportAddress");
    feedHost = Settings::GetString("promo.feedHost");
    // The new object's lists are empty, so PickGame does nothing until a sync has filled them.
    gameURL = GameURL(Settings::GetString("promo.spreadsheetId"), ownPage);
}

void Promotion::Fetch(Behaviour& host) {
    // A deployment without the addresses has the posters off, and says so now rather than from
    // a failing request later.
    if (base_urlget.empty())
        Log::Info("No promoted-game export address (setting promo.exportAddress): no pop-up poster");
    else
        host.StartRoutine(GetAllData(host));
    if (feedHost.empty() || gameURL.spreadsheetId.empty())
        Log::Info(
            "No game list spreadsheet (settings promo.feedHost, promo.spreadsheetId): no rotating poster");
    else
        host.StartRoutine(GetMarketingData(host));
}

Routine Promotion::GetAllData(Behaviour& host) {
    auto request = WebRequest::Get(base_urlget, ExportLimits());
    co_await request;
    if (request->result() != WebResult::Success) {
        Log::Info("Error : " + request->error());
        Log::Info("Not Connected");
        co_return;
    }
    MainString = request->text();
    if (MainString.empty()) co_return;
    const PromotionExport exported = ReadPromotionExport(MainString);
    splitedString = exported.pieces;
    // An export of two values, such as "a,b", stops here with the link and name fields untouched.
    // Of "a,b,c,d" the first three are used and the fourth stays only in splitedString.
    if (!exported.complete()) {
        Log::Warning("The promoted-game export holds " + std::to_string(splitedString.size()) +
                     " comma-separated value(s) instead of poster, store page and name; no pop-up");
        co_return;
    }
    texturelinkURL = exported.texturelinkURL;
    applinkURL = exported.applinkURL;
    marketingAppName = exported.marketingAppName;
    host.StartRoutine(GetTexture());
}

Routine Promotion::GetTexture() {
    auto poster = posters.Get(texturelinkURL);
    co_await poster;
    if (!poster->texture()) {
        PosterWarning(poster->error(), texturelinkURL);
        co_return;
    }
    marketingTexture = poster->texture();
    popUpWaiting = false;
    // The texture is stored even when the export promotes this very game; only the pop-up is
    // skipped.
    if (applinkURL == ownStorePage) co_return;
    // popUpOwner reads absent once its scene is gone, so the callback does not run for a pop-up
    // that no longer exists. The poster then waits only if no menu has started yet.
    if (popUpOwner)
        showPopUp(marketingTexture);
    else if (!menuOpened)
        popUpWaiting = true;
}

void Promotion::ShowPopUpWith(Ref<Behaviour> owner, std::function<void(const Texture&)> show) {
    popUpOwner = std::move(owner);
    showPopUp = std::move(show);
}

Texture Promotion::TakeEarlyPopUp() {
    // Set before the early return, so a menu that finds no poster still ends the waiting period
    // for later arrivals.
    menuOpened = true;
    if (!popUpWaiting) return {};
    popUpWaiting = false;
    return marketingTexture;
}

Routine Promotion::GetMarketingData(Behaviour& host) {
    co_await WaitForSeconds{kSyncDelaySeconds};
    if (!Reachability::IsReachable()) co_return;
    // The worker fills a copy; the list is taken back here, on the main thread, once it is done.
    auto sync = RunInBackground([list = gameURL, feed = feedHost]() mutable {
        API::Sync(list, feed);
        return list;
    });
    co_await sync;
    // After a failed sync this is the list as far as it was filled; if that is empty, PickGame
    // returns at once.
    gameURL = std::move(sync->Result());
    PickGame(host);
}

void Promotion::PickGame(Behaviour& host) {
    if (gameURL.gameURL.empty()) return;
    // Cleared before the routine starts, so the last game's poster does not stand for the new
    // pick. A pick without a poster address leaves it empty.
    randomGameTexture = Texture{};
    host.StartRoutine(GetGame());
}

Routine Promotion::GetGame() {
    randomGame = gameURL.RandomGame();
    if (!randomGame || randomGame->randomImageGameUrl.empty()) co_return;
    auto poster = posters.Get(randomGame->randomImageGameUrl);
    co_await poster;
    // A poster from memory has no download and reports an empty error, so it takes this branch
    // too.
    if (poster->error().empty())
        randomGameTexture = poster->texture();
    else
        PosterWarning(poster->error(), randomGame->randomImageGameUrl);
}

} // namespace th
