#pragma once
// A drop-down: a caption showing the chosen option and, while expanded, a list of all
// options. value is the chosen option's index: the setter clamps it into the options and
// fires onValueChanged only when the clamped value differs; with no options it does nothing.
// Changing options directly leaves value alone (ClearOptions resets it to 0, silently).
//
// A click on the drop-down (when it responds) expands it. While it is expanded its list is on
// top of every canvas and takes the next press (UiSystem): a press and release on the same
// entry chooses it, any other press and release closes the list. The list hangs below the
// drop-down, one entry per itemHeight canvas units, as wide as the drop-down. Only one list is
// open at a time; deactivating the drop-down closes it.

#include "engine/core/Event.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

namespace th {

class Text;

class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    Event<int> onValueChanged;
    // Shows the chosen option's text (optional).
    Ref<Text> captionText;
    // Height of one list entry in the drop-down's units; 0 means the drop-down's own height.
    float itemHeight = 0;

    int value() const { return value_; }
    void SetValue(int value) { Set(value, true); }
    void SetValueWithoutNotify(int value) { Set(value, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    bool expanded() const;
    void Show();
    void Hide();
    // The drop-down whose list is open (active and enabled), or null.
    static Dropdown* Expanded();

    Rect OptionScreenRect(int index) const;
    // The list entry at a screen point, or -1.
    int OptionAt(Vector2 screenPoint) const;
    // What a finished press on the open list does: chooses the entry (if one, -1 for none)
    // and closes the list.
    void ChooseFromList(int option);

    void OnPointerClick(const PointerEventData&) override;
    void Start() override { RefreshShownValue(); }
    void OnDisable() override { Hide(); }
    void Reflect(Fields& f) override;

private:
    void Set(int value, bool notify);
    int value_ = 0;
};

} // namespace th
