/*
 * Runs the menu's first screen: click handlers that hand over to the garage or the services hub,
 * and an endless routine that rotates a poster. Start launches the routine, which waits for an
 * image, copies it and its link into the panel, holds them for a while and then asks the hub for
 * the next pick. PosterClick opens whatever link the routine stored last.
 */
#include "game/menu/MainMenuPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/net/UrlOpener.h"
#include "game/menu/GaragePanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/UIManager.h"
#include "game/services/GoogleMobileAdsDemoScript.h"
#include "game/shared/ClickSound.h"
#include "game/state/Progress.h"

namespace th {

namespace {
constexpr float kPosterSeconds = 3;
} // namespace

void MainMenuPanel::Start() {
    anim = gameObject().GetComponent<Animation>();
    StartRoutine(ShowPoster());
}

Routine MainMenuPanel::ShowPoster() {
    for (;;) {
        // The hub is looked up again at each test, so the routine may start before the hub or its
        // first image exists. Until both do, it waits here and posterObj stays as the layout has
        // it.
        co_await WaitUntil{[] {
            return GoogleMobileAdsDemoScript::Instance && GoogleMobileAdsDemoScript::Instance->randomGameTexture;
        }};
        GoogleMobileAdsDemoScript& hub = *GoogleMobileAdsDemoScript::Instance;
        if (posterObj) posterObj->SetActive(true);
        if (posterImage) posterImage->texture = hub.randomGameTexture;
        posterLink = hub.randomGame ? hub.randomGame->randomGameUrl : std::string();
        co_await WaitForSeconds{kPosterSeconds};
        // Tested afresh because the hub may have gone during the wait; the reference taken before
        // it must not be used here.
        if (GoogleMobileAdsDemoScript::Instance) GoogleMobileAdsDemoScript::Instance->GetMarketingGame();
    }
}

void MainMenuPanel::ShowPanel() {
    if (MainPanel* bar = UIManager::TopBar()) {
        bar->panelOpen = PanelOpen::MainMenuPanel;
        bar->ShowTitle("Main Menu");
    }
    if (anim) anim->Play("Open");
}

void MainMenuPanel::OffPanel() {
    if (anim) anim->Play("Close");
}

// OffPanel leaves panelOpen alone; the garage's ShowPanel overwrites it when it records itself.
void MainMenuPanel::PlayClick() {
    OffPanel();
    if (UIManager::manager && UIManager::manager->garagePanel) UIManager::manager->garagePanel->ShowPanel();
    PlayClickSound();
}

void MainMenuPanel::RateUsClick() {
    if (GoogleMobileAdsDemoScript::Instance) GoogleMobileAdsDemoScript::Instance->RateUs();
    else Log::Warning("No services hub in this run; the store page cannot be opened");
    Progress::SetRated();
}

void MainMenuPanel::MoreGameClick() {
    if (GoogleMobileAdsDemoScript::Instance) GoogleMobileAdsDemoScript::Instance->MoreGames();
    else Log::Warning("No services hub in this run; the developer's page cannot be opened");
}

void MainMenuPanel::PosterClick() { UrlOpener::Open(posterLink); }

void MainMenuPanel::Reflect(Fields& f) {
    f("posterObj", posterObj);
    f("posterImage", posterImage);
    f.Handler("PlayClick", &MainMenuPanel::PlayClick);
    f.Handler("RateUsClick", &MainMenuPanel::RateUsClick);
    f.Handler("MoreGameClick", &MainMenuPanel::MoreGameClick);
    f.Handler("PosterClick", &MainMenuPanel::PosterClick);
}

} // namespace th
