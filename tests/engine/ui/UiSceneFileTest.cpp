// Widgets made from scene files: fields set by name, events bound to handlers by name.

#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

namespace th::test {
namespace {

// Loads widgets from JSON scenes and checks that fields, enum values and event bindings arrive in
// the live components. One test follows a button from file to click, with queued pointer events
// passing through the engine's step to a handler on another object. Another reads back a field or
// more of many widget kinds, including values outside their range. The last clicks a toggle
// directly and looks for the effect on the widget its event names.
class UiSceneFile : public UiTest {};

TEST_F(UiSceneFile, AButtonBoundByNameIsClickedByPosition) {
    // The Probe sits on the Menu object and not on the button, so a click is traced as
    // "Menu.Ping", after the handler's target.
    WriteScene("Menu", R"({"objects": [
        {"name": "Menu", "components": [{"type": "Probe"}]},
        {"name": "Canvas", "components": [{"type": "Canvas", "referenceResolution": [1280, 720],
                                           "matchWidthOrHeight": 1}],
         "children": [
            {"name": "Play", "components": [
                {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                 "anchoredPosition": [100, 50], "sizeDelta": [200, 80]},
                {"type": "Image", "sprite": "Buttons/Play"},
                {"type": "Button", "onClick": [{"target": "Menu", "handler": "Ping"}]}]}]}]})");
    ASSERT_TRUE(engine->OpenScene("Menu"));
    // The size changes after the scene is open, so the layout has to follow the current screen and
    // not the one it was loaded on.
    Screen::SetSize(2400, 1080); // 1.5 px per unit: the button spans 150..450 x 75..195
    Step();
    TakeTrace();
    // This point is 10 pixels inside the right edge and 5 below the top. With a 1080 reference
    // height the scale would be 1 and the button would end at x 300, so a hit also shows that
    // referenceResolution was read.
    input.Queue({PointerPhase::Down, {440, 190}});
    input.Queue({PointerPhase::Up, {440, 190}});
    Step();
    EXPECT_EQ(Clicks(*this), std::vector<std::string>{"Menu.Ping"});
    // 10 pixels past the right edge at 450, at a height the button covers.
    input.Queue({PointerPhase::Down, {460, 190}});
    input.Queue({PointerPhase::Up, {460, 190}});
    Step();
    EXPECT_TRUE(Clicks(*this).empty());
}

TEST_F(UiSceneFile, EveryWidgetFieldLoads) {
    // Enums are written as numbers and checked below by name: fontStyle 1 is Bold, alignment 4 is
    // MiddleCenter, and movementType 2 is Clamped.
    Open(R"({"name": "C", "components": [{"type": "Canvas", "referenceResolution": [800, 600],
                                          "matchWidthOrHeight": 0.25, "sortOrder": 3}],
        "children": [
          {"name": "Title", "components": [{"type": "UiRect", "anchorMin": [0.1, 0.2], "anchorMax": [0.3, 0.4],
               "pivot": [0, 1], "anchoredPosition": [5, 6], "sizeDelta": [7, 8]},
             {"type": "Text", "text": "Garage", "font": "DejaVuSans-Bold", "fontSize": 48, "fontStyle": 1,
              "alignment": 4, "color": [1, 0.5, 0, 1], "raycastTarget": false}]},
          {"name": "Bar", "components": [{"type": "UiRect"},
             {"type": "Image", "sprite": "Hud/Fuel", "imageType": 1, "fillMethod": 2, "fillOrigin": 2,
              "fillClockwise": false, "fillAmount": 1.7},
             {"type": "Scrollbar", "value": 1.25, "size": 0.5, "direction": 1, "interactable": false}]},
          {"name": "Sound", "components": [{"type": "UiRect"}, {"type": "Toggle", "isOn": true}]},
          {"name": "Mode", "components": [{"type": "UiRect"},
             {"type": "Dropdown", "options": ["Day", "Night"], "value": 5, "itemHeight": 40}]},
          {"name": "List", "components": [{"type": "UiRect"},
             {"type": "ScrollRect", "content": "C/List", "horizontal": false, "vertical": true,
              "movementType": 2, "elasticity": 0.3}]}]})");
    auto* canvas = Get<Canvas>("C");
    EXPECT_EQ(canvas->referenceResolution, Vector2(800, 600));
    EXPECT_EQ(canvas->sortOrder, 3);
    auto* r = Get<UiRect>("C/Title");
    EXPECT_EQ(r->anchorMin, Vector2(0.1f, 0.2f));
    EXPECT_EQ(r->pivot, Vector2(0, 1));
    EXPECT_EQ(r->sizeDelta, Vector2(7, 8));
    auto* text = Get<Text>("C/Title");
    EXPECT_EQ(text->text, "Garage");
    EXPECT_EQ(text->fontSize, 48);
    EXPECT_EQ(text->fontStyle, FontStyle::Bold);
    EXPECT_EQ(text->alignment, TextAlignment::MiddleCenter);
    EXPECT_FALSE(text->raycastTarget);
    // Bar carries both an Image and a Scrollbar, and each lookup picks its component by type.
    auto* image = Get<Image>("C/Bar");
    EXPECT_EQ(image->imageType, ImageType::Filled);
    EXPECT_EQ(image->fillMethod, FillMethod::Radial360);
    EXPECT_FALSE(image->fillClockwise);
    EXPECT_EQ(image->fillAmount(), 1) << "clamped";
    auto* bar = Get<Scrollbar>("C/Bar");
    // Out-of-range values are treated differently per widget: the fill amount of 1.7 reads back as
    // 1, while the scrollbar keeps 1.25 as written.
    EXPECT_EQ(bar->value(), 1.25f) << "kept unclamped";
    EXPECT_EQ(bar->direction, ScrollbarDirection::RightToLeft);
    EXPECT_FALSE(bar->interactable);
    EXPECT_TRUE(Get<Toggle>("C/Sound")->isOn());
    auto* mode = Get<Dropdown>("C/Mode");
    // Index 5 is past the two options, so the value becomes 1, the last valid index.
    EXPECT_EQ(mode->value(), 1) << "clamped to the options";
    EXPECT_EQ(mode->itemHeight, 40);
    auto* list = Get<ScrollRect>("C/List");
    EXPECT_TRUE(list->vertical && !list->horizontal);
    EXPECT_EQ(list->movementType, MovementType::Clamped);
}

TEST_F(UiSceneFile, AToggleEventBindsToAHandlerTakingItsValue) {
    Open(R"({"name": "C", "components": [{"type": "Canvas"}], "children": [
          {"name": "Music", "components": [{"type": "UiRect"}, {"type": "Image"},
             {"type": "Toggle", "onValueChanged": [{"target": "C/Mirror", "handler": "SetIsOn"}]}]},
          {"name": "Mirror", "components": [{"type": "UiRect", "anchoredPosition": [300, 0]}, {"type": "Toggle"}]}]})");
    // Music sits at the screen centre, while Mirror is 300 units to the right and out of the
    // click's reach. Mirror can therefore only turn on through the event, which passes Music's new
    // value to SetIsOn.
    ui.Click({960, 540});
    EXPECT_TRUE(Get<Toggle>("C/Mirror")->isOn());
}

} // namespace
} // namespace th::test
