// The garage on the shipped menu: the ring of bikes, buying, and the way on.

#include "PlayerTest.h"

#include "engine/ui/Image.h"
#include "game/menu/BuyConfirm_Panel.h"
#include "game/menu/GaragePanel.h"
#include "game/menu/UIManager.h"
#include "game/shared/Message_Panel.h"
#include "game/shared/NumberFormat.h"
#include "game/state/PrefKeys.h"

namespace th::test {
namespace {

// Drives the garage through its buttons and compares what it shows with what is stored. Tests
// write ownership, the current bike and coins to Prefs first, then call OpenGarage, which starts
// the menu and taps through to the panel. ExpectDisplayOf then checks model, index, stored choice,
// price, stat bars and buttons together, so a display that is only partly refreshed fails.
// Purchases go through the confirm panel, whose paths share the second prefix here.
const std::string kGarage = "Canvas/GaragePanel/Box/";
const std::string kConfirm = "Canvas/BuyConfirmPanel/Box/";

class GarageTest : public PlayerTest {
protected:
    // Looked up on each call and not kept, because several tests start the menu again inside a
    // loop and a reference from an earlier pass could outlive its panel.
    GaragePanel& Garage() { return *UIManager::manager->garagePanel; }
    void OpenGarage() {
        StartUp();
        TapAndWait("Canvas/MainMenuPanel/Box/Play");
    }
    // The one bike model showing, or -1.
    int ShownModel() {
        // Two or more active models give -2, which like -1 matches no bike index, so an old model
        // left showing beside the new one fails the comparison in ExpectDisplayOf.
        int shown = -1;
        for (size_t i = 0; i < Garage().quadBikes.size(); ++i)
            if (Garage().quadBikes[i]->activeSelf()) {
                if (shown != -1) return -2;
                shown = int(i);
            }
        return shown;
    }
    bool Visible(const std::string& name) { return engine().activeScene().Find(kGarage + name)->activeSelf(); }
    // The bike must be a valid index, since it selects the expected price and stats. Play and the
    // pair Buy and Price exclude each other: an owned bike shows only Play, any other shows Buy
    // with its price.
    void ExpectDisplayOf(int bike, bool owned) {
        EXPECT_EQ(ShownModel(), bike);
        EXPECT_EQ(Garage().currentBike, bike);
        EXPECT_EQ(Prefs::GetInt(keys::CurrentBike), bike);
        EXPECT_EQ(TextAt(kGarage + "Price/Text"), FormatGrouped(Garage().price[size_t(bike)]));
        EXPECT_FLOAT_EQ(Find<Image>(kGarage + "Stats/TopSpeed/Fill")->fillAmount(), Garage().topSpeedValue[size_t(bike)]);
        EXPECT_FLOAT_EQ(Find<Image>(kGarage + "Stats/Grip/Fill")->fillAmount(), Garage().gripValue[size_t(bike)]);
        EXPECT_EQ(Visible("Play"), owned) << bike;
        EXPECT_EQ(Visible("Buy"), !owned) << bike;
        EXPECT_EQ(Visible("Price"), !owned) << bike;
    }
};

TEST_F(GarageTest, AFreshInstallationOpensOnTheOwnedFirstBike) {
    OpenGarage();
    // Other tests build on this count: 3 is the last index that Left wraps to, and 4 is the first
    // stored value that names no model.
    ASSERT_EQ(Garage().quadBikes.size(), 4u);
    ExpectDisplayOf(0, true);
    EXPECT_EQ(TextAt(kGarage + "Price/Text"), "") << "a price of 0 has no digits";
}

TEST_F(GarageTest, TheRingWrapsBothWaysAndEveryShownBikeIsStored) {
    OpenGarage();
    // Left from bike 0 wraps to 3, and Right from 3 wraps back to 0. The loop below then makes one
    // full round, 1, 2, 3, 0, with only bike 0 owned.
    ASSERT_TRUE(Tap(kGarage + "Left"));
    ExpectDisplayOf(3, false);
    EXPECT_EQ(TextAt(kGarage + "Price/Text"), "15" + DeviceGroupSeparator() + "000");
    ASSERT_TRUE(Tap(kGarage + "Right"));
    ExpectDisplayOf(0, true);
    for (int bike : {1, 2, 3, 0}) {
        ASSERT_TRUE(Tap(kGarage + "Right"));
        ExpectDisplayOf(bike, bike == 0);
    }
}

TEST_F(GarageTest, AShownBikeThatIsNotOwnedComesBackWithItsBuyButton) {
    OpenGarage();
    ASSERT_TRUE(Tap(kGarage + "Right"));
    // Looking at bike 1 already stored it, so leaving by Back and returning must show it again,
    // still unowned. The trip through the shop checks the same for a panel that is hidden and
    // brought back.
    TapAndWait(kGarage + "Back");
    TapAndWait("Canvas/MainMenuPanel/Box/Play");
    ExpectDisplayOf(1, false);
    TapAndWait("Canvas/TopBar/Box/Shop");
    TapAndWait("Canvas/ShopPanel/Box/Back");
    EXPECT_TRUE(Showing("Canvas/GaragePanel"));
    ExpectDisplayOf(1, false);
}

TEST_F(GarageTest, ExactlyEnoughCoinsBuyTheBikeAndOneShortChangesNothing) {
    struct Case {
        int extra; // coins above the price
        bool bought;
    };
    // With a price of 8000 the two passes start with 7999 and 8000 coins. The first must be
    // refused, the second must end at exactly 0, so the comparison has to accept equality.
    for (Case c : {Case{-1, false}, Case{0, true}}) {
        Prefs::SetInt(keys::Sound, 0);
        // Every pass writes all its values again, so nothing left by the pass before can decide
        // the result.
        Prefs::SetInt(keys::BikeOwned(2), 0);
        Prefs::SetInt(keys::CurrentBike, 2);
        Prefs::SetInt(keys::GameCoins, 8000 + c.extra);
        OpenGarage();
        ASSERT_EQ(Garage().price[2], 8000);
        ExpectDisplayOf(2, false);
        TapAndWait(kGarage + "Buy");
        // Counted after Buy has been tapped, so the difference holds only the click of Yes.
        int clicks = ClickSounds();
        ASSERT_TRUE(Tap(kConfirm + "Yes"));
        EXPECT_EQ(ClickSounds() - clicks, 1) << "bought or not, the press clicks";
        auto& message = *UIManager::manager->message_Panel;
        if (c.bought) {
            EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 0);
            EXPECT_EQ(Prefs::GetInt(keys::BikeOwned(2)), 1);
            EXPECT_EQ(TextAt("Canvas/TopBar/Box/Coins/Text"), "0");
            EXPECT_TRUE(Visible("Play"));
            EXPECT_FALSE(Visible("Buy"));
            EXPECT_FALSE(Visible("Price"));
            EXPECT_FALSE(message.isOpen);
        } else {
            EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 7999);
            EXPECT_EQ(Prefs::GetInt(keys::BikeOwned(2)), 0);
            EXPECT_EQ(TextAt("Canvas/TopBar/Box/Coins/Text"), "7" + DeviceGroupSeparator() + "999");
            EXPECT_TRUE(message.isOpen);
            EXPECT_EQ(TextAt("Canvas/MessagePanel/Box/Text"), "You Don't have Enough Coins to purchase this bike.");
            EXPECT_TRUE(Visible("Buy"));
            // Gives the message half a second to settle before testing that taps no longer reach
            // the garage.
            Seconds(0.5, 1.0 / 60);
            EXPECT_FALSE(Tap(kGarage + "Buy")) << "the message covers the garage";
            EXPECT_FALSE(Showing("Canvas/BuyConfirmPanel"));
            TapAndWait("Canvas/MessagePanel/Box/Close");
            EXPECT_FALSE(message.isOpen);
        }
    }
}

TEST_F(GarageTest, BuyAsksWithThePriceAndOnlyYesBuysOnce) {
    enum class Answer { No, Escape, Yes };
    struct Case {
        const char* name;
        Answer answer;
        bool bought;
    };
    for (Case c : {Case{"No", Answer::No, false}, Case{"Escape", Answer::Escape, false},
                   Case{"Yes", Answer::Yes, true}}) {
        Prefs::SetInt(keys::BikeOwned(1), 0);
        Prefs::SetInt(keys::CurrentBike, 1);
        Prefs::SetInt(keys::GameCoins, 10000);
        OpenGarage();
        const int cost = Garage().price[1];
        ASSERT_GT(cost, 0);
        // Without this bound a purchase made twice by one Yes could fail for lack of coins and go
        // unnoticed. With it, a double purchase would lower the balance by twice the cost and fail
        // the check below.
        ASSERT_LE(cost * 2, 10000) << "a second purchase would have been affordable";
        TapAndWait(kGarage + "Buy");
        ASSERT_TRUE(Showing("Canvas/BuyConfirmPanel")) << c.name;
        EXPECT_EQ(TextAt(kConfirm + "Text"), "Buy this bike for " + FormatGrouped(cost) + " coins?");
        EXPECT_EQ(Prefs::GetInt(keys::GameCoins), 10000) << c.name << ": asking spends nothing";
        EXPECT_FALSE(Tap(kGarage + "Back")) << "the question covers the garage";
        switch (c.answer) {
        case Answer::No:
            TapAndWait(kConfirm + "No");
            break;
        case Answer::Escape:
            runtime->input.SetKey(Key::Escape, true);
            runtime->input.SetKey(Key::Escape, false);
            Seconds(0.5, 1.0 / 60);
            EXPECT_TRUE(Showing("Canvas/GaragePanel")) << "Escape answers the question, not the garage";
            break;
        case Answer::Yes:
            TapAndWait(kConfirm + "Yes");
            break;
        }
        EXPECT_FALSE(Showing("Canvas/BuyConfirmPanel")) << c.name;
        EXPECT_FALSE(UIManager::manager->message_Panel->isOpen) << c.name;
        EXPECT_EQ(Prefs::GetInt(keys::GameCoins), c.bought ? 10000 - cost : 10000) << c.name;
        // After No and Escape the bike must still show Buy and its price; after Yes it must show
        // Play without reopening the garage.
        ExpectDisplayOf(1, c.bought);
    }
}

TEST_F(GarageTest, OnlyTheValueOneCountsAsOwned) {
    // A stored 2 is neither the 0 nor the 1 used elsewhere, so it tells a test for exactly 1 from
    // a test for any nonzero value.
    Prefs::SetInt(keys::BikeOwned(1), 2);
    Prefs::SetInt(keys::CurrentBike, 1);
    OpenGarage();
    ExpectDisplayOf(1, false);
}

TEST_F(GarageTest, AStoredBikeThatNamesNoModelShowsTheFirst) {
    // 4 is one past the last model, -1 lies below the first and 1000 is far outside.
    // ExpectDisplayOf also reads the stored choice, so the bad value must have been replaced by 0.
    for (int stored : {4, -1, 1000}) {
        Prefs::SetInt(keys::CurrentBike, stored);
        // Made anew in each pass and before the garage opens, so the warning counted belongs to
        // this stored value.
        LogCapture log;
        OpenGarage();
        ExpectDisplayOf(0, true);
        EXPECT_GE(log.Count(LogLevel::Warning), 1) << stored;
    }
}

TEST_F(GarageTest, PlayIsTheWayOnOnlyForAnOwnedBike) {
    Prefs::SetInt(keys::BikeOwned(3), 1);
    OpenGarage();
    // From bike 0 one step left wraps to bike 3, the one marked as owned above.
    ASSERT_TRUE(Tap(kGarage + "Left"));
    EXPECT_TRUE(Visible("Play"));
    TapAndWait(kGarage + "Play");
    EXPECT_TRUE(Showing("Canvas/ModePanel"));
    EXPECT_EQ(Prefs::GetInt(keys::CurrentBike), 3);
}

} // namespace
} // namespace th::test
