// The HUD's way-finding: metres left to the finish along the route, and the hints for facing
// away from the route and for leaving it, which come on and go off at different thresholds.

#include "GameFixture.h"

#include "engine/core/Engine.h"
#include "game/gameplay/RouteGuide.h"

namespace th::test {
namespace {

using Hint = RouteGuide::Hint;

TEST(RouteGuideJudge, HintsComeOnPastOneThresholdAndGoOffWithinAnother) {
    // Defaults: off the route past 7 m, back within 4 m; wrong way past 110 deg, right within 70.
    struct Reading {
        float offRoute, angle;
        Hint expected;
        const char* why;
    };
    const Reading rides[] = {
        {1, 10, Hint::None, "on the track, facing along it"},
        {6.5f, 100, Hint::None, "near both edges: nothing yet"},
        {7.5f, 20, Hint::OffRoute, "left the route"},
        {5, 20, Hint::OffRoute, "still off: between the thresholds it stays on"},
        {3.5f, 20, Hint::None, "back on the track clears it"},
        {1, 120, Hint::WrongWay, "turned round"},
        {1, 90, Hint::WrongWay, "still turned: no flicker at the edge"},
        {9, 150, Hint::OffRoute, "off the route outranks facing away"},
        {2, 150, Hint::WrongWay, "back on the route, still facing away"},
        {2, 65, Hint::None, "facing along the route again"},
    };
    RouteGuide guide;
    for (const Reading& r : rides)
        EXPECT_EQ(guide.Judge(r.offRoute, r.angle), r.expected) << r.why;
}

TEST(RouteGuideJudge, FormatsWholeMetresRoundedUp) {
    EXPECT_EQ(RouteGuide::FormatDistance(123.2f), "124 m");
    EXPECT_EQ(RouteGuide::FormatDistance(0.2f), "1 m");
    EXPECT_EQ(RouteGuide::FormatDistance(0), "0 m");
    EXPECT_EQ(RouteGuide::FormatDistance(-3), "0 m") << "past the end";
    EXPECT_EQ(RouteGuide::HintText(Hint::WrongWay), "Wrong way");
    EXPECT_EQ(RouteGuide::HintText(Hint::OffRoute), "Back to the track");
    EXPECT_EQ(RouteGuide::HintText(Hint::None), "");
}

class RouteGuideTest : public GameTest {
protected:
    void SetUp() override {
        // A route 100 m north then 100 m east; the bike at its start, facing north.
        WriteScene("S", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                {"name": "Map", "components": [{"type": "UiRect"}, {"type": "MiniMap"}]},
                {"name": "Left", "components": [{"type": "UiRect"}, {"type": "Text"}]},
                {"name": "Hint", "components": [{"type": "UiRect"}, {"type": "Text"}]},
                {"name": "Guide", "components": [{"type": "RouteGuide", "miniMap": "Canvas/Map",
                    "distanceText": "Canvas/Left", "hintText": "Canvas/Hint"}]}]},
            {"name": "Bike", "position": [0, 0, 0]},
            {"name": "Route", "components": [{"type": "Route"}], "children": [
                {"name": "0", "position": [0, 0, 0]}, {"name": "1", "position": [0, 0, 100]},
                {"name": "2", "position": [100, 0, 100]}]}]})");
        ASSERT_TRUE(engine().OpenScene("S"));
        bike = engine().activeScene().Find("Bike");
        Find<minimap::MiniMap>("Canvas/Map")->SetTarget(bike);
        left = Find<Text>("Canvas/Left");
        hint = Find<Text>("Canvas/Hint");
    }
    void Place(Vector3 at, float yaw) {
        bike->transform().SetPosition(at);
        bike->transform().SetRotation(Quaternion::Euler({0, yaw, 0}));
        Step();
    }
    GameObject* bike = nullptr;
    Text* left = nullptr;
    Text* hint = nullptr;
};

TEST_F(RouteGuideTest, CountsDownAlongTheRouteAndHintsWhenTheBikeStrays) {
    Place({0, 0, 0}, 0);
    EXPECT_EQ(left->text, "200 m");
    EXPECT_EQ(hint->text, "");

    Place({0, 0, -15}, 180); // backed up behind the start, still on its line
    EXPECT_EQ(left->text, "200 m");
    EXPECT_EQ(hint->text, "Wrong way") << "not off the track";
    Place({0, 0, -15}, 0);
    EXPECT_EQ(hint->text, "");

    Place({1, 0, 60}, 0); // a metre to the side, 60 m on
    EXPECT_EQ(left->text, "140 m");
    EXPECT_EQ(hint->text, "");

    Place({1, 0, 60}, 180); // turned round
    EXPECT_EQ(hint->text, "Wrong way");

    Place({0, 0, 100}, 90); // round the corner, facing east with the route
    EXPECT_EQ(left->text, "100 m");
    EXPECT_EQ(hint->text, "");

    Place({35, 0, 112}, 90); // 12 m north of the eastward leg
    EXPECT_EQ(left->text, "65 m") << "distance left is measured along the route";
    EXPECT_EQ(hint->text, "Back to the track");

    Place({70, 0, 102}, 90);
    EXPECT_EQ(hint->text, "") << "back on the track";

    Place({100, 0, 100}, 90);
    EXPECT_EQ(left->text, "0 m");
}

TEST_F(RouteGuideTest, WithoutABikeItShowsNothing) {
    Place({0, 0, 0}, 180);
    ASSERT_EQ(hint->text, "Wrong way");
    Find<minimap::MiniMap>("Canvas/Map")->SetTarget(nullptr);
    Step();
    EXPECT_EQ(left->text, "");
    EXPECT_EQ(hint->text, "");
}

} // namespace
} // namespace th::test
