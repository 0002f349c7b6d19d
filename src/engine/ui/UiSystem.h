#pragma once
// Turns pointer input into widget events. Whoever sets up the engine makes one over the app's
// Input and adds it: `UiSystem ui(input); engine.AddSystem(&ui);` (it removes itself when
// destroyed). In each frame's input phase it starts the Input's frame and dispatches its
// pointer events in order; PointerDown/Move/Up dispatch one event at once, for tests and for
// the bot that plays through the menus.
//
// A press goes to the topmost graphic under the pointer (RaycastUi), then up to the nearest
// widget that takes it (PointerHandler.h); press and release over the same widget make a
// click. While a drop-down list is open, the next press belongs to it (Dropdown.h). Each
// pointer id is followed on its own, so a finger can hold a pedal while another steers. Works
// at any time scale.
//
// Something drawn over every canvas (the rewarded-video overlay) can take the pointer away
// from the widgets with SetCover: while it answers true, presses reach no widget and presses
// already held end without a click. The events stay in the Input for whoever drew the cover.

#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Ref.h"

#include <functional>
#include <map>

namespace th {

class Behaviour;
class Dropdown;

class UiSystem final : public EngineSystem {
public:
    // Spelled th::Input here: inside a system, Input names the phase hook.
    explicit UiSystem(th::Input& input) : input_(input) {}
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // Pixels a pointer must move from where it went down before a drag begins.
    float dragThreshold = 10;

    void PointerDown(Vector2 position, int pointerId = 0);
    void PointerMove(Vector2 position, int pointerId = 0);
    // A release away from the last position moves there first.
    void PointerUp(Vector2 position, int pointerId = 0);
    // A tap: down and up at one point.
    void Click(Vector2 position);
    // Down at `from`, `steps` moves along the straight line, up at `to`.
    void Drag(Vector2 from, Vector2 to, int steps = 4);

    th::Input& input() { return input_; }
    // Null (the default) for no cover.
    void SetCover(std::function<bool()> covered) { covered_ = std::move(covered); }
    bool Covered() const { return covered_ && covered_(); }
    // The widget a press at this screen point would go to, null for none.
    static Behaviour* PressTargetAt(Vector2 position);

    void Input() override;
    void SceneSwitched() override { presses_.clear(); }

private:
    struct Press {
        Ref<Behaviour> pressTarget; // null once a drag elsewhere has taken the press over
        Ref<Behaviour> dragTarget;
        Ref<Dropdown> list; // the open drop-down list that took this press
        int listOption = -1;
        Vector2 pressPosition;
        Vector2 lastPosition;
        bool dragging = false;
    };

    // Ends a press without a click: a second down on a pointer whose release was lost.
    void Cancel(int pointerId);

    th::Input& input_;
    std::map<int, Press> presses_;
    std::function<bool()> covered_;
};

} // namespace th
