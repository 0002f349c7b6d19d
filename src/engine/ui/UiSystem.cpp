/*
 * Each press lives in a map entry keyed by pointer id, from its down to its release or cancel, and
 * moves are measured against the positions stored there. Input feeds the frame's events through
 * PointerDown, PointerMove and PointerUp, or cancels the held presses while a cover is up. Targets
 * are found by raycast at the down and kept as Refs. Callbacks may start or end presses, so
 * entries are looked up again, or taken out of the map, around them.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Raycast.h"

#include <cmath>

namespace th {
namespace {

// Climbs from the hit object through its parents. A disabled handler is passed over rather than
// ending the search, so an ancestor can still take the event.
template <class Wants> Behaviour* NearestHandler(GameObject* from, Wants wants) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components()) {
            auto* handler = dynamic_cast<PointerHandler*>(c.get());
            auto* behaviour = dynamic_cast<Behaviour*>(c.get());
            if (handler && behaviour && wants(*handler) && behaviour->isActiveAndEnabled()) return behaviour;
        }
    return nullptr;
}

// dynamic_cast passes null through, so one test on the result covers both an empty target and a
// behaviour that handles no pointers.
PointerHandler* HandlerOf(const Ref<Behaviour>& target) {
    return dynamic_cast<PointerHandler*>(target.Get());
}

} // namespace

Behaviour* UiSystem::PressTargetAt(Vector2 p) {
    Graphic* hit = RaycastUi(p);
    return hit ? NearestHandler(&hit->gameObject(), [](const PointerHandler& h) { return h.takesPress(); })
               : nullptr;
}

UiSystem::~UiSystem() {
    if (Engine::HasCurrent()) Engine::Current().RemoveSystem(this);
}

void UiSystem::Input() {
    input_.BeginFrame();
    if (Covered()) {
        // Cancel erases the entry and then calls handlers, which may change the map, so each pass
        // starts again from begin() instead of keeping an iterator.
        while (!presses_.empty())
            Cancel(presses_.begin()->first);
        return;
    }
    for (const PointerEvent& e : input_.pointerEvents()) {
        switch (e.phase) {
        case PointerPhase::Down:
            PointerDown(e.position, e.pointerId);
            break;
        case PointerPhase::Move:
            PointerMove(e.position, e.pointerId);
            break;
        case PointerPhase::Up:
            PointerUp(e.position, e.pointerId);
            break;
        }
    }
}

void UiSystem::PointerDown(Vector2 position, int pointerId) {
    Cancel(pointerId);
    // Tested here as well as in Input, because this can be called directly and because a handler
    // run earlier in the same frame may have raised the cover.
    if (Covered()) return;
    Press press;
    press.pressPosition = press.lastPosition = position;
    // An open list takes the press wherever it lands; the option under the pointer is kept for
    // PointerUp to compare.
    if (Dropdown* open = Dropdown::Expanded()) {
        press.list = open;
        press.listOption = open->OptionAt(position);
        presses_[pointerId] = press;
        return;
    }
    if (Graphic* hit = RaycastUi(position)) {
        press.pressTarget =
            NearestHandler(&hit->gameObject(), [](const PointerHandler& h) { return h.takesPress(); });
        press.dragTarget =
            NearestHandler(&hit->gameObject(), [](const PointerHandler& h) { return h.takesDrag(); });
    }
    // Stored before OnPointerDown runs, so a handler that cancels or replaces this press finds it
    // in the map.
    presses_[pointerId] = press;
    if (PointerHandler* h = HandlerOf(press.pressTarget))
        h->OnPointerDown({pointerId, position, position, {}});
}

void UiSystem::PointerMove(Vector2 position, int pointerId) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    Press& press = it->second;
    PointerEventData data{pointerId, position, press.pressPosition, position - press.lastPosition};
    press.lastPosition = position;
    Vector2 moved = position - press.pressPosition;
    // Handlers may start or end presses, so what they need is taken out of the map first.
    Ref<Behaviour> dragTarget = press.dragTarget;
    // Distance is taken from the press point, so slow moves add up. At the default threshold of
    // 10, an offset of (6, 8) starts a drag and (6, 7), about 9.2, does not.
    if (!press.dragging && dragTarget && std::hypot(moved.x, moved.y) >= dragThreshold) {
        press.dragging = true;
        Ref<Behaviour> cancelled;
        // When another widget takes the drag, the pressed one gets its OnPointerUp now and leaves
        // the entry, so the release cannot click it. If both are the same widget it keeps the
        // press and can still be clicked.
        if (!(press.pressTarget == dragTarget)) std::swap(cancelled, press.pressTarget);
        if (PointerHandler* h = HandlerOf(cancelled)) h->OnPointerUp(data);
        if (PointerHandler* d = HandlerOf(dragTarget)) d->OnBeginDrag(data);
    }
    // The callbacks above may have erased the entry and left `press` dangling, hence the fresh
    // lookup.
    it = presses_.find(pointerId);
    if (it == presses_.end() || !it->second.dragging) return;
    if (PointerHandler* d = HandlerOf(dragTarget)) d->OnDrag(data);
}

void UiSystem::Cancel(int pointerId) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    Press press = std::move(it->second);
    presses_.erase(it);
    PointerEventData data{pointerId, press.lastPosition, press.pressPosition, {}};
    if (PointerHandler* h = HandlerOf(press.pressTarget)) h->OnPointerUp(data);
    if (press.dragging)
        if (PointerHandler* d = HandlerOf(press.dragTarget)) d->OnEndDrag(data);
}

void UiSystem::PointerUp(Vector2 position, int pointerId) {
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    if (!(position == it->second.lastPosition)) {
        PointerMove(position, pointerId);
        it = presses_.find(pointerId);
        if (it == presses_.end()) return;
    }
    // Removed before any callback, so a handler that re-enters cannot end this press a second
    // time.
    Press press = std::move(it->second);
    presses_.erase(it);

    if (press.list) {
        if (press.list->expanded() && press.list->OptionAt(position) == press.listOption)
            press.list->ChooseFromList(press.listOption);
        return;
    }
    PointerEventData data{pointerId, position, press.pressPosition, {}};
    if (PointerHandler* h = HandlerOf(press.pressTarget)) {
        h->OnPointerUp(data);
        // A click needs the release point to lead back to the pressed widget. If the target is
        // empty after OnPointerUp, both sides can be null and compare equal; the second HandlerOf
        // then stops the click.
        if (PressTargetAt(position) == press.pressTarget.Get())
            if (PointerHandler* again = HandlerOf(press.pressTarget)) again->OnPointerClick(data);
    }
    if (press.dragging)
        if (PointerHandler* d = HandlerOf(press.dragTarget)) d->OnEndDrag(data);
}

void UiSystem::Click(Vector2 position) {
    PointerDown(position);
    PointerUp(position);
}

void UiSystem::Drag(Vector2 from, Vector2 to, int steps) {
    PointerDown(from);
    steps = steps < 1 ? 1 : steps;
    // From x = 0 to x = 100 in 4 steps, the moves land at 25, 50, 75 and 100.
    for (int i = 1; i <= steps; ++i)
        PointerMove(from + (to - from) * (float(i) / float(steps)));
    PointerUp(to);
}

} // namespace th
