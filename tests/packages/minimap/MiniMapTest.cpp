// The corner map's markers: the route, the finish, the traffic and the bike, each placed by the
// position conversion the game hands in, and drawn through the canvas like any widget.

#include "EngineFixture.h"

#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"
#include "packages/PackageComponents.h"
#include "packages/minimap/MiniMap.h"

#include <algorithm>
#include <cmath>

namespace th::test {
namespace {

using minimap::MarkerKind;

// Map positions to a thousandth of a canvas unit: the conversion works in floats.
::testing::AssertionResult At(Vector3 got, float x, float y) {
    if (std::fabs(got.x - x) <= 1e-3f && std::fabs(got.y - y) <= 1e-3f && got.z == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "at (" << got.x << ", " << got.y << ", " << got.z << "), not (" << x << ", " << y << ", 0)";
}

class MiniMapTest : public EngineTest {
protected:
    void SetUp() override {
        RegisterPackageComponents(engine->registry());
        // A route north from the bike, 200 m long: only its first 60 m are in the 120 m view.
        WriteScene("S", R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1920, 1080]}], "children": [
                {"name": "Map", "components": [{"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1],
                                                "anchoredPosition": [170, -170], "sizeDelta": [300, 300]},
                                               {"type": "MiniMap", "routeSpacing": 10}]}]},
            {"name": "Bike", "position": [100, 0, 50]},
            {"name": "Route", "components": [{"type": "Route"}], "children": [
                {"name": "0", "position": [100, 0, 50]}, {"name": "1", "position": [100, 0, 250]}]},
            {"name": "Finish", "tag": "Finish_Point", "position": [130, 0, 20]},
            {"name": "Car", "tag": "Vehicle", "position": [80, 0, 60], "components": [{"type": "TrafficAgent"}]},
            {"name": "Walker", "tag": "Human", "position": [100, 0, 105], "components": [{"type": "TrafficAgent"}]},
            {"name": "FarCar", "tag": "Vehicle", "position": [400, 0, 50], "components": [{"type": "TrafficAgent"}]}]})");
        ASSERT_TRUE(engine->OpenScene("S"));
        map = engine->activeScene().Find("Canvas/Map")->GetComponent<minimap::MiniMap>();
        map->SetTarget(engine->activeScene().Find("Bike"));
    }
    void TearDown() override { minimap::MiniMap::SetPositionConversion(DefaultConversion()); }
    static minimap::PositionConversion DefaultConversion() {
        return [](Vector3 p, float w, float h) { return Vector3{p.x * w - w * 0.5f, p.y * h - h * 0.5f, 0}; };
    }
    int Count(MarkerKind kind) {
        return int(std::count_if(map->markers().begin(), map->markers().end(),
                                 [&](const minimap::Marker& m) { return m.kind == kind; }));
    }
    const minimap::Marker& First(MarkerKind kind) {
        return *std::find_if(map->markers().begin(), map->markers().end(),
                             [&](const minimap::Marker& m) { return m.kind == kind; });
    }
    // The marker widgets, in drawing order, that are drawn (not transparent).
    std::vector<UiRect*> DrawnWidgets() {
        std::vector<UiRect*> out;
        Transform& t = map->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            GameObject& child = t.GetChild(i)->gameObject();
            if (child.GetComponent<Image>()->color.a > 0) out.push_back(child.GetComponent<UiRect>());
        }
        return out;
    }

    minimap::MiniMap* map = nullptr;
};

TEST_F(MiniMapTest, MarkersSitWhereTheConversionPutsThem) {
    Step();
    // 300 canvas units for 120 m: 2.5 units a metre, north up, the bike at the centre.
    EXPECT_TRUE(At(First(MarkerKind::Target).map, 0, 0));
    EXPECT_TRUE(At(First(MarkerKind::Finish).map, 75, -75));
    EXPECT_EQ(Count(MarkerKind::Vehicle), 1) << "the far car is off the map";
    EXPECT_TRUE(At(First(MarkerKind::Vehicle).map, -50, 25));
    EXPECT_TRUE(At(First(MarkerKind::Human).map, 0, 137.5f));
    EXPECT_EQ(Count(MarkerKind::Route), 7) << "dots every 10 m from 0 to 60 m ahead";
    EXPECT_EQ(map->markers().back().kind, MarkerKind::Target) << "the bike is drawn on top";

    // Each drawn widget is one marker at its map position, in the same order.
    std::vector<UiRect*> widgets = DrawnWidgets();
    ASSERT_EQ(widgets.size(), map->markers().size());
    for (size_t i = 0; i < widgets.size(); ++i)
        EXPECT_EQ(widgets[i]->anchoredPosition, Vector2(map->markers()[i].map.x, map->markers()[i].map.y));
    std::vector<UiDrawItem> list = BuildUiDrawList(Screen::size());
    EXPECT_EQ(
        std::count_if(list.begin(), list.end(), [](const UiDrawItem& d) { return d.sprite == "ui/dot"; }),
        std::ptrdiff_t(widgets.size()));
}

TEST_F(MiniMapTest, TheGamesConversionDecidesAndTheMapFollowsTheBike) {
    // A conversion that mirrors east-west: every marker moves with it.
    minimap::MiniMap::SetPositionConversion([](Vector3 p, float w, float h) {
        return Vector3{w * 0.5f - p.x * w, p.y * h - h * 0.5f, 0};
    });
    Step();
    EXPECT_TRUE(At(First(MarkerKind::Finish).map, -75, -75));
    EXPECT_TRUE(At(First(MarkerKind::Vehicle).map, 50, 25));

    minimap::MiniMap::SetPositionConversion(DefaultConversion());
    engine->activeScene().Find("Bike")->transform().SetPosition({400, 0, 40});
    Step();
    EXPECT_EQ(Count(MarkerKind::Route), 0) << "the route is out of view";
    EXPECT_EQ(Count(MarkerKind::Finish), 0);
    EXPECT_TRUE(At(First(MarkerKind::Vehicle).map, 0, 25)) << "now the far car is the near one";
    EXPECT_EQ(DrawnWidgets().size(), 4u)
        << "unused markers are not drawn: only the car, the bike and its nose";
}

TEST_F(MiniMapTest, WithoutATargetNothingIsDrawn) {
    map->SetTarget(nullptr);
    Step();
    EXPECT_TRUE(map->markers().empty());
    EXPECT_TRUE(DrawnWidgets().empty());
}

TEST_F(MiniMapTest, RoadsFromTheRoadFilesAreDrawnUnderTheRoute) {
    // An east-west road 10 m south of the bike, and a file that is not there (a warning only).
    WriteResource("World/Lanes", R"({"roads": [{"name": "Lane", "points": [[2, 0, 40], [302, 0, 40]]}]})");
    map->roadFiles = {"World/Lanes", "World/Missing"};
    map->roadSpacing = 5;
    Step();
    // 5 m apart within 60 m either side of the bike: x from 42 to 157.
    EXPECT_EQ(Count(MarkerKind::Road), 24);
    for (const minimap::Marker& m : map->markers()) {
        if (m.kind == MarkerKind::Road) {
            EXPECT_FLOAT_EQ(m.map.y, -25) << "10 m south";
        }
    }
    EXPECT_EQ(map->markers().front().kind, MarkerKind::Road) << "the roads are drawn first";

    engine->activeScene().Find("Bike")->transform().SetPosition({400, 0, 40});
    Step();
    EXPECT_EQ(Count(MarkerKind::Road), 0) << "the road ends 100 m west of the bike";
}

TEST_F(MiniMapTest, TheBikesNosePointsTheWayItFaces) {
    Transform& bike = engine->activeScene().Find("Bike")->transform();
    struct Facing {
        float yaw;
        Vector2 way; // on the map: x east, y north
    };
    for (Facing f : {Facing{0, {0, 1}}, Facing{90, {1, 0}}, Facing{180, {0, -1}}, Facing{270, {-1, 0}}}) {
        // Nosing down a slope does not shorten or bend the nose.
        bike.SetRotation(Quaternion::Euler({20, f.yaw, 0}));
        Step();
        ASSERT_EQ(Count(MarkerKind::Heading), 2) << f.yaw;
        for (const minimap::Marker& m : map->markers()) {
            if (m.kind != MarkerKind::Heading) continue;
            float length = std::hypot(m.map.x, m.map.y);
            EXPECT_GT(length, map->markerSize * 0.5f) << f.yaw << ": clear of the bike's dot";
            EXPECT_NEAR(m.map.x / length, f.way.x, 1e-3f) << f.yaw;
            EXPECT_NEAR(m.map.y / length, f.way.y, 1e-3f) << f.yaw;
        }
    }
    EXPECT_EQ(map->markers().back().kind, MarkerKind::Target) << "the nose is drawn under the bike's dot";
}

} // namespace
} // namespace th::test
