#pragma once
// Keyboard and pad control of the widgets, in each frame's input phase after the UiSystem:
//
// - Shortcuts (KeyShortcut): a key or pad button that went down presses the button it sits on.
//   At most one shortcut fires per frame, so one Escape never closes two panels.
// - Focus: Tab (Shift+Tab back), the arrows and the pad's d-pad move a focus over the buttons
//   and toggles that a click could reach now (Reachable); Enter or the pad's South button
//   clicks the focused one through the widget's own click, with its own checks. On the first
//   move the focus starts on a widget marked `focusFirst`, else on the one nearest the middle
//   of the screen, and it is dropped when its widget can no longer be reached. The UI draw
//   list outlines the focused widget.
//
// Focus keys act only while `allowed` answers true (the default): a game whose arrows also
// drive turns them off while the player drives. Shortcuts always act. Nothing acts while the
// UiSystem's cover takes the pointer away. Made and added by Runtime next to the UiSystem.

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiSystem.h"

#include <functional>

namespace th {

class UiNavigator final : public EngineSystem {
public:
    explicit UiNavigator(UiSystem& ui);
    ~UiNavigator() override;
    UiNavigator(const UiNavigator&) = delete;
    UiNavigator& operator=(const UiNavigator&) = delete;
    // The newest navigator, null when none exists.
    static UiNavigator* Current();

    // Null for always.
    void SetAllowed(std::function<bool()> allowed) { allowed_ = std::move(allowed); }
    bool allowed() const { return !allowed_ || allowed_(); }

    // The focused widget, null when none (or when it can no longer be reached).
    Selectable* focused() const;
    void SetFocus(Selectable* selectable) { focused_ = selectable; }

    // Whether a press at the widget's centre would reach it: it responds to the pointer, its
    // centre is on the screen, and it is the widget that takes a press there (not hidden by a
    // closed panel that lets clicks through, nor covered by another panel).
    static bool Reachable(const Selectable& selectable);

    void Input() override;
    void SceneSwitched() override { focused_ = nullptr; }

private:
    enum class Move { Next, Previous, Up, Down, Left, Right };
    void Shortcuts();
    void MoveFocus(Move move);

    UiSystem& ui_;
    std::function<bool()> allowed_;
    Ref<Selectable> focused_;
};

} // namespace th
