// The mode choice and the mission list on the shipped menu.

#include "PlayerTest.h"

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiRect.h"
#include "game/menu/MissionPanel.h"
#include "game/menu/MissionView.h"
#include "game/menu/UIManager.h"
#include "game/state/PrefKeys.h"

namespace th::test {
namespace {

const std::string kList = "Canvas/MissionPanel/Box/";

class MissionListTest : public PlayerTest {
protected:
    MissionPanel& List() { return *UIManager::manager->missionPanel; }
    Transform& Entries() { return engine().activeScene().Find(kList + "Scroll/Content")->transform(); }
    // Missions count from 1 and children from 0, so mission 40 is child 39. This relies on the
    // entries standing in mission order, and nothing is checked before the dereference: the list
    // must be built and hold that mission.
    MissionView& Entry(int mission) { return *Entries().GetChild(mission - 1)->gameObject().GetComponent<MissionView>(); }
    Scrollbar& Bar() { return *List().scrollRect->horizontalScrollbar(); }
    void OpenList(const char* mode = "Day") {
        StartUp();
        TapAndWait("Canvas/MainMenuPanel/Box/Play");
        TapAndWait("Canvas/GaragePanel/Box/Play");
        TapAndWait(std::string("Canvas/ModePanel/Box/") + mode);
    }
    // An entry shows its state in two pictures, the lock and the bike, and sprite 0 of each pair
    // is the unlocked look. The two must agree: a mismatch is reported here, and the lock's answer
    // is the one returned.
    bool LooksUnlocked(int mission) {
        MissionView& e = Entry(mission);
        bool lock = e.locked->sprite == e.lockedSprite[0];
        bool bike = e.quadBike->sprite == e.quadBikeSprite[0];
        EXPECT_EQ(lock, bike) << mission;
        return lock;
    }
};

TEST_F(MissionListTest, EveryOpeningBuildsExactlyOneEntryPerMission) {
    OpenList();
    // Asserted, because Entry(40) below would reach past the end of a shorter list.
    ASSERT_EQ(Entries().childCount(), 40);
    for (int n : {1, 9, 40}) EXPECT_EQ(Entry(n).mission, n);
    EXPECT_EQ(Entry(1).missionNo->text, "01");
    EXPECT_EQ(Entry(40).missionNo->text, "40");
    // Back and into the list by the other mode, and through the coins panel.
    TapAndWait(kList + "Back");
    TapAndWait("Canvas/ModePanel/Box/Night");
    // Entries added to those of the first opening would make 80 here.
    EXPECT_EQ(Entries().childCount(), 40);
    TapAndWait("Canvas/TopBar/Box/Shop");
    TapAndWait("Canvas/ShopPanel/Box/Back");
    EXPECT_EQ(Entries().childCount(), 40);
    EXPECT_EQ(List().view.Get(), &Entry(40)) << "the entry made last";

    List().totalMissions = 0;
    // Moved off zero first, or a reset could not be told from a bar that had never moved.
    Bar().SetValue(0.5f);
    TapAndWait(kList + "Back");
    TapAndWait("Canvas/ModePanel/Box/Day");
    EXPECT_EQ(Entries().childCount(), 0);
    EXPECT_FLOAT_EQ(Bar().value(), 0) << "the scroll reset runs all the same";
}

TEST_F(MissionListTest, OnlyStoredUnlocksShowOpenAndOnlyTheyStart) {
    // A stored 2 does not open a mission: mission 3 must stay as locked as mission 2, which has
    // nothing stored.
    Prefs::SetInt(keys::MissionUnlock(3), 2);
    OpenList();
    EXPECT_TRUE(LooksUnlocked(1));
    for (int n = 2; n <= 40; ++n) EXPECT_FALSE(LooksUnlocked(n)) << n;
    for (int n : {2, 3}) {
        ASSERT_TRUE(Tap(Entries().GetChild(n - 1)->gameObject().GetComponent<Button>()));
        Seconds(0.5, 1.0 / 60);
        EXPECT_EQ(engine().activeScene().name(), "Splash") << n;
        EXPECT_EQ(Prefs::GetInt(keys::Mission), 0) << n;
        EXPECT_TRUE(Showing("Canvas/MessagePanel")) << "a locked mission says so when pressed";
        EXPECT_EQ(TextAt("Canvas/MessagePanel/Box/Text"),
                  "Finish mission " + std::to_string(n - 1) + " first");
        // Closed before the next round, which would otherwise find this message still showing and
        // prove nothing.
        TapAndWait("Canvas/MessagePanel/Box/Close");
    }
}

TEST_F(MissionListTest, AnEntryAsksTheStoreAgainWhenPressed) {
    OpenList();
    ASSERT_FALSE(LooksUnlocked(2));
    // The entry was built while mission 2 was locked, so the press can only succeed by reading the
    // store, not the look the entry was given.
    Prefs::SetInt(keys::MissionUnlock(2), 1);
    Entry(2).MissionClick();
    Step();
    EXPECT_EQ(engine().activeScene().name(), "Loading");
    EXPECT_EQ(Prefs::GetInt(keys::Mission), 2);
}

TEST_F(MissionListTest, HalfASecondAfterOpeningTheListIsAtItsLeftEnd) {
    OpenList();
    Bar().SetValue(0.6f);
    TapAndWait(kList + "Back");
    // Tapped without the wait, so that the time is counted from the opening. The bar still holds
    // 0.6 after 0.4 s and is back at 0 after 0.55 s.
    ASSERT_TRUE(Tap("Canvas/ModePanel/Box/Day"));
    Seconds(0.4, 0.05);
    EXPECT_FLOAT_EQ(Bar().value(), 0.6f);
    Seconds(0.15, 0.05);
    EXPECT_FLOAT_EQ(Bar().value(), 0);
}

TEST_F(MissionListTest, TheScrollbarFitsTheListBeforeItIsFirstScrolled) {
    // The handle's share of the track is the share of the list in view, from the first frame
    // the list is open, and again when it opens with fewer entries.
    auto expectFitted = [&](const char* when) {
        Rect view = Find<UiRect>(kList + "Scroll")->ScreenRect();
        Rect content = Find<UiRect>(kList + "Scroll/Content")->ScreenRect();
        Rect track = Find<UiRect>(kList + "Scrollbar")->ScreenRect();
        Rect handle = Find<UiRect>(kList + "Scrollbar/Handle")->ScreenRect();
        // The handle has a share to show only while the content is wider than the view. With a
        // view of 1000 and a content of 4000 the size is 0.25, and on a track 800 wide the handle
        // is 200, starting at the track's left edge.
        ASSERT_GT(content.width, view.width) << when;
        EXPECT_NEAR(Bar().size(), view.width / content.width, 1e-4) << when;
        EXPECT_NEAR(handle.width, track.width * view.width / content.width, 1) << when;
        EXPECT_NEAR(handle.x, track.x, 1) << when;
    };
    StartUp();
    TapAndWait("Canvas/MainMenuPanel/Box/Play");
    TapAndWait("Canvas/GaragePanel/Box/Play");
    ASSERT_TRUE(Tap("Canvas/ModePanel/Box/Day"));
    // One frame only, so a fit that arrives later, with the scroll reset, is not enough.
    Step();
    expectFitted("on opening");
    Seconds(1);
    expectFitted("once open");
    List().totalMissions = 10;
    TapAndWait(kList + "Back");
    TapAndWait("Canvas/ModePanel/Box/Day");
    expectFitted("with ten missions");
}

TEST_F(MissionListTest, TheStepsWriteWhatTheyComputeAndTheEndExactlyOnceOutside) {
    OpenList();
    List().scrollValue = 0.25f;
    struct Case {
        float start;
        const char* button;
        float first;
        float second;
    };
    // A step from inside the range is written unclamped: 0.1 - 0.25 gives -0.15, and 0.9 + 0.25
    // gives 1.15. A step from an end, or from beyond it, writes the end itself, so the second
    // press gives 0 or 1.
    for (Case c : {Case{0.1f, "Left", -0.15f, 0}, Case{0.9f, "Right", 1.15f, 1}, Case{0, "Left", 0, 0},
                   Case{1, "Right", 1, 1}, Case{0.5f, "Right", 0.75f, 1.0f}}) {
        Bar().SetValue(c.start);
        ASSERT_TRUE(Tap(kList + c.button));
        EXPECT_FLOAT_EQ(Bar().value(), c.first) << c.start << " " << c.button;
        ASSERT_TRUE(Tap(kList + c.button));
        EXPECT_FLOAT_EQ(Bar().value(), c.second) << c.start << " " << c.button;
        Seconds(0.5, 1.0 / 60);
    }
}

} // namespace
} // namespace th::test
