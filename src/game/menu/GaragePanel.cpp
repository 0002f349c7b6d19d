/*
 * Lets the player browse, buy and choose bikes. currentBike is the index shared by the models,
 * prices and stat lists; the arrows change it and ShowBike brings the screen and Progress into
 * line. Buying goes from AskBuyClick through the confirm panel, if there is one, to BuyClick,
 * where Progress decides the outcome. Play and Back close the garage and open another panel
 * through UIManager.
 */
#include "game/menu/GaragePanel.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/menu/BuyConfirm_Panel.h"
#include "game/menu/MainMenuPanel.h"
#include "game/menu/MainPanel.h"
#include "game/menu/ModePanel.h"
#include "game/menu/UIManager.h"
#include "game/shared/ClickSound.h"
#include "game/shared/Message_Panel.h"
#include "game/shared/NumberFormat.h"
#include "game/state/Progress.h"

#include <algorithm>
#include <string>

namespace th {
namespace {

constexpr const char* kNotEnoughCoins = "You Don't have Enough Coins to purchase this bike.";

// The lists are filled separately and may be shorter than the list of bikes. A missing entry reads
// as zero, giving an empty bar or a price of 0, instead of an access past the end.
template <class T> T At(const std::vector<T>& values, int index) {
    return index >= 0 && size_t(index) < values.size() ? values[size_t(index)] : T{};
}

void Fill(const Ref<Image>& bar, const std::vector<float>& values, int index) {
    if (bar) bar->SetFillAmount(At(values, index));
}

} // namespace

int GaragePanel::StoredBike() const {
    const int stored = Progress::Bike();
    // The cast turns a negative index into a huge one, so this single test rejects both ends.
    if (size_t(stored) < quadBikes.size()) return stored;
    // A garage with fewer models than bikes must not index past them; bike 0 is always owned.
    Log::Warning("The garage has no model for bike " + std::to_string(stored) + "; showing bike 0");
    return 0;
}

void GaragePanel::Start() {
    anim = gameObject().GetComponent<Animation>();
    currentBike = StoredBike();
    ShowBike();
}

void GaragePanel::ShowPanel() {
    if (MainPanel* bar = UIManager::TopBar()) {
        bar->panelOpen = PanelOpen::GaragePanel;
        bar->ShowTitle("Garage");
    }
    if (anim) anim->Play("Open");
    // Browsing starts again from the stored bike each time the garage opens.
    currentBike = StoredBike();
    ShowBike();
}

void GaragePanel::OffPanel() {
    if (anim) anim->Play("Close");
}

void GaragePanel::ShowBike() {
    // Also covers an empty garage, where LeftClick leaves currentBike at -1.
    if (currentBike < 0 || size_t(currentBike) >= quadBikes.size()) return;
    GameObject* shown = quadBikes[size_t(currentBike)].Get();
    // If the model is already active, nothing below runs. Prices, bars and buttons thus change
    // only along with the model, which is why BuyClick has to call RefreshButtons itself.
    if (shown && shown->activeSelf()) return;
    // All models go off before one goes on, so two bikes never stand in the same garage. A bike
    // with an empty model slot still gets its price and bars.
    for (auto& bike : quadBikes)
        if (bike) bike->SetActive(false);
    if (shown) shown->SetActive(true);
    if (priceText) priceText->text = FormatGrouped(At(price, currentBike));
    Fill(topSpeed, topSpeedValue, currentBike);
    Fill(acceleration, accelerationValue, currentBike);
    Fill(handling, handlingValue, currentBike);
    Fill(grip, gripValue, currentBike);
    Progress::SetBike(currentBike);
    RefreshButtons();
}

// Play and Buy exclude each other: a bike that is not owned shows its price and Buy, an owned one
// only Play.
void GaragePanel::RefreshButtons() {
    bool owned = Progress::BikeOwned(currentBike);
    if (buyObj) buyObj->SetActive(!owned);
    if (priceObj) priceObj->SetActive(!owned);
    if (playObj) playObj->SetActive(owned);
}

void GaragePanel::LeftClick() {
    // Wraps round: with five bikes, going left from 0 shows bike 4.
    if (--currentBike < 0) currentBike = int(quadBikes.size()) - 1;
    ShowBike();
    PlayClickSound();
}

void GaragePanel::RightClick() {
    if (++currentBike >= int(quadBikes.size())) currentBike = 0;
    ShowBike();
    PlayClickSound();
}

void GaragePanel::AskBuyClick() {
    if (!buyConfirm) {
        // Without a confirm panel the purchase runs directly. BuyClick plays the click sound, so
        // returning here avoids playing it twice.
        BuyClick();
        return;
    }
    // Limited to zero just as in BuyClick, so the price asked is the price charged.
    buyConfirm->ShowPanel(std::max(0, At(price, currentBike)));
    PlayClickSound();
}

void GaragePanel::BuyClick() {
    // A negative price in the scene would pay the player for a bike.
    int cost = std::max(0, At(price, currentBike));
    // Progress checks the balance and reports the result. Too few coins brings up a message, a
    // completed purchase updates the buttons and the coin display, and any other result changes
    // nothing on screen.
    Purchase paid = Progress::BuyBike(currentBike, cost);
    if (paid == Purchase::TooFew) {
        if (UIManager::manager && UIManager::manager->message_Panel)
            UIManager::manager->message_Panel->ShowPanel(kNotEnoughCoins);
    } else if (paid == Purchase::Bought) {
        RefreshButtons();
        if (MainPanel* bar = UIManager::TopBar()) bar->ShowCoins();
    }
    PlayClickSound();
}

void GaragePanel::PlayClick() {
    // The garage closes even if there is no mode panel to open after it.
    OffPanel();
    if (UIManager::manager && UIManager::manager->modePanel) UIManager::manager->modePanel->ShowPanel();
    PlayClickSound();
}

void GaragePanel::BackClick() {
    OffPanel();
    if (UIManager::manager && UIManager::manager->mainMenuPanel) UIManager::manager->mainMenuPanel->ShowPanel();
    PlayClickSound();
}

void GaragePanel::Reflect(Fields& f) {
    f("priceText", priceText);
    f("playObj", playObj);
    f("buyObj", buyObj);
    f("priceObj", priceObj);
    f("quadBikes", quadBikes);
    f("price", price);
    f("topSpeedValue", topSpeedValue);
    f("accelerationValue", accelerationValue);
    f("handlingValue", handlingValue);
    f("gripValue", gripValue);
    f("topSpeed", topSpeed);
    f("acceleration", acceleration);
    f("handling", handling);
    f("grip", grip);
    f("buyConfirm", buyConfirm);
    f.Handler("LeftClick", &GaragePanel::LeftClick);
    f.Handler("RightClick", &GaragePanel::RightClick);
    f.Handler("AskBuyClick", &GaragePanel::AskBuyClick);
    f.Handler("BuyClick", &GaragePanel::BuyClick);
    f.Handler("PlayClick", &GaragePanel::PlayClick);
    f.Handler("BackClick", &GaragePanel::BackClick);
}

} // namespace th
