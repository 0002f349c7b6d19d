/*
 * Turns key and pad presses into widget clicks and focus moves. Each frame Input runs shortcuts
 * first, then focus moves, then the Enter click, so a click lands on the widget the focus has just
 * reached. No list of widgets is kept: candidates are gathered and tested with Reachable on each
 * move, and the stored focus is tested again whenever it is read.
 */
#include "engine/ui/UiNavigator.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyShortcut.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>

namespace th {
namespace {

UiNavigator* current = nullptr;

std::optional<Vector2> CentreOf(const Selectable& s) {
    const auto* rect = s.gameObject().GetComponent<UiRect>();
    if (!rect) return std::nullopt;
    return rect->ScreenRect().center();
}

// Widgets a focus can rest on: those a click acts on (a drop-down's list and a scroll bar's
// drag want the pointer).
bool Focusable(const Selectable& s) {
    // Reachable comes last because it does the costly part, a press test at the widget's centre.
    return (dynamic_cast<const Button*>(&s) || dynamic_cast<const Toggle*>(&s)) && UiNavigator::Reachable(s);
}

struct Candidate {
    Selectable* selectable;
    Vector2 centre;
};

// Reading order: rows from the top, left to right within a row.
std::vector<Candidate> FocusableInOrder() {
    std::vector<Candidate> out;
    // Dereferencing CentreOf relies on Focusable: Reachable has already refused widgets without a
    // UiRect.
    for (Selectable* s : Selectable::All())
        if (Focusable(*s)) out.push_back({s, *CentreOf(*s)});
    constexpr float kRowTolerance = 10;
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
        if (std::fabs(a.centre.y - b.centre.y) > kRowTolerance) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return out;
}

} // namespace

UiNavigator::UiNavigator(UiSystem& ui) : ui_(ui) {
    current = this;
}

UiNavigator::~UiNavigator() {
    // A newer navigator may have taken over the pointer; destroying an older one must leave it in
    // place.
    if (current == this) current = nullptr;
    if (Engine::HasCurrent()) Engine::Current().RemoveSystem(this);
}

UiNavigator* UiNavigator::Current() {
    return current;
}

bool UiNavigator::Reachable(const Selectable& s) {
    if (!s.respondsToPointer()) return false;
    std::optional<Vector2> centre = CentreOf(s);
    if (!centre) return false;
    Vector2 screen = Screen::size();
    // The far edges are excluded: on a screen 800 wide, 799.5 is inside and 800 is not.
    if (centre->x < 0 || centre->y < 0 || centre->x >= screen.x || centre->y >= screen.y) return false;
    return UiSystem::PressTargetAt(*centre) == &s;
}

Selectable* UiNavigator::focused() const {
    Selectable* s = focused_.Get();
    // An unreachable widget reads as no focus, but focused_ itself is kept. A button covered by a
    // panel for a while is focused again once uncovered, unless the focus was moved or reset
    // meanwhile.
    return s && Focusable(*s) ? s : nullptr;
}

void UiNavigator::Input() {
    if (ui_.Covered()) return;
    // Shortcuts run before the allowed() test because they must work even while focus keys are
    // turned off.
    Shortcuts();
    if (!allowed()) return;
    // The th:: is needed: inside this class, Input names the member function.
    const th::Input& in = ui_.input();
    auto presses = [&](Key key, GamepadButton pad) {
        return in.keyPresses(key) + in.gamepadButtonPresses(pad);
    };
    // Presses are counted, not just detected, so two Tabs within one frame move the focus twice.
    for (int i = in.keyPresses(Key::Tab); i > 0; --i)
        MoveFocus(in.keyHeld(Key::LeftShift) ? Move::Previous : Move::Next);
    for (auto [key, pad, move] : {std::tuple{Key::Up, GamepadButton::DPadUp, Move::Up},
                                  std::tuple{Key::Down, GamepadButton::DPadDown, Move::Down},
                                  std::tuple{Key::Left, GamepadButton::DPadLeft, Move::Left},
                                  std::tuple{Key::Right, GamepadButton::DPadRight, Move::Right}})
        for (int i = presses(key, pad); i > 0; --i)
            MoveFocus(move);
    // Unlike the moves, several presses in one frame give a single click, since a second could
    // undo the first on a toggle.
    if (presses(Key::Enter, GamepadButton::South) > 0)
        if (Selectable* s = focused()) {
            Vector2 centre = *CentreOf(*s);
            s->OnPointerClick({0, centre, centre, {}});
        }
}

void UiNavigator::Shortcuts() {
    const th::Input& in = ui_.input();
    // Pressing may make or destroy shortcuts (a scene load, a list rebuilt), so walk a copy.
    std::vector<Ref<KeyShortcut>> all(KeyShortcut::All().begin(), KeyShortcut::All().end());
    for (const Ref<KeyShortcut>& shortcut : all) {
        if (!shortcut || !shortcut->isActiveAndEnabled() || !shortcut->PressedIn(in)) continue;
        Button* button = shortcut->button();
        // Only a press the button accepts ends the search. If the button is unreachable or Press
        // returns false, a later shortcut on the same key still gets its turn.
        if (button && Reachable(*button) && button->Press()) return;
    }
}

// Takes a fresh reading-order list and finds the current focus in it. Without a focus, the call
// only places one and ignores the direction; Next and Previous then step through the list, and the
// arrows compare positions.
void UiNavigator::MoveFocus(Move move) {
    std::vector<Candidate> order = FocusableInOrder();
    if (order.empty()) return;
    Selectable* from = focused();
    auto at =
        std::find_if(order.begin(), order.end(), [&](const Candidate& c) { return c.selectable == from; });
    if (at == order.end()) {
        // A fresh screen starts on its main action: the widget marked to take the focus first,
        // else the one nearest the middle, not the top bar that every menu screen shares.
        auto marked = std::find_if(order.begin(), order.end(),
                                   [](const Candidate& c) { return c.selectable->focusFirst; });
        if (marked != order.end()) {
            focused_ = marked->selectable;
            return;
        }
        Vector2 middle = Screen::size() * 0.5f;
        auto away = [&](const Candidate& c) {
            Vector2 d = c.centre - middle;
            return d.x * d.x + d.y * d.y;
        };
        // Squared distances order the same way as real ones, so no square root is needed.
        auto nearest = std::min_element(order.begin(), order.end(),
                                        [&](const Candidate& a, const Candidate& b) { return away(a) < away(b); });
        focused_ = nearest->selectable;
        return;
    }
    size_t index = size_t(at - order.begin());
    if (move == Move::Next) {
        // Wraps at the end: with 3 widgets, index 2 leads to 3 % 3 = 0.
        focused_ = order[(index + 1) % order.size()].selectable;
        return;
    }
    if (move == Move::Previous) {
        // The size is added before subtracting because index is unsigned: from 0 of 3, (0 + 3 - 1)
        // % 3 = 2.
        focused_ = order[(index + order.size() - 1) % order.size()].selectable;
        return;
    }
    // The nearest widget that lies that way, favouring those straight ahead over those aside.
    Vector2 dir = move == Move::Up     ? Vector2{0, 1}
                  : move == Move::Down ? Vector2{0, -1}
                  : move == Move::Left ? Vector2{-1, 0}
                                       : Vector2{1, 0};
    Selectable* best = nullptr;
    float bestScore = 0;
    for (const Candidate& c : order) {
        Vector2 d = c.centre - at->centre;
        // With a unit direction, the dot product is the distance along it and the cross product
        // the distance off its line.
        float ahead = d.x * dir.x + d.y * dir.y;
        float aside = std::fabs(d.x * dir.y - d.y * dir.x);
        // Drops the focused widget itself, at distance 0, along with those behind or level with
        // it.
        if (ahead < 1) continue;
        // Sideways distance counts double: moving right, a widget 100 ahead scores 100 and beats
        // one 60 ahead but 30 aside, which scores 120.
        float score = ahead + 2 * aside;
        if (!best || score < bestScore) {
            best = c.selectable;
            bestScore = score;
        }
    }
    // With nothing that way the focus stays where it is; arrows do not wrap as Tab does.
    if (best) focused_ = best;
}

} // namespace th
