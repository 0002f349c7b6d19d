/*
 * Keeps a dropdown's selected index, its caption and its open list in step. One shared openList
 * records which dropdown is open, so showing one replaces another. A click opens the list,
 * OptionAt turns a point into an option index, and ChooseFromList applies that index and closes
 * the list.
 */
#include "engine/ui/Dropdown.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace th {
namespace {

Ref<Dropdown> openList;

} // namespace

void Dropdown::Set(int value, bool notify) {
    if (options.empty()) return;
    value = std::clamp(value, 0, int(options.size()) - 1);
    // Choosing the current option again returns here, so onValueChanged does not fire.
    if (value == value_) return;
    value_ = value;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    options.insert(options.end(), texts.begin(), texts.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (!captionText) return;
    captionText->text = value_ >= 0 && value_ < int(options.size()) ? options[value_] : "";
}

bool Dropdown::expanded() const {
    return Expanded() == this;
}

Dropdown* Dropdown::Expanded() {
    // A dropdown that is disabled while open counts as closed, even though openList still refers
    // to it.
    Dropdown* d = openList.Get();
    return d && d->isActiveAndEnabled() ? d : nullptr;
}

void Dropdown::Show() {
    if (isActiveAndEnabled()) openList = this;
}

void Dropdown::Hide() {
    if (openList == this) openList = nullptr;
}

Rect Dropdown::OptionScreenRect(int index) const {
    UiFrame frame = UiFrame::Of(gameObject(), Screen::size());
    Rect own = frame.screenRect();
    float h = itemHeight > 0 ? itemHeight * std::abs(frame.scale.y) : own.height;
    // Rows stack downwards from the dropdown's own rectangle: with own.y 500 and h 40, row 0
    // starts at y 460 and row 1 at 420.
    return {own.x, own.y - float(index + 1) * h, own.width, h};
}

int Dropdown::OptionAt(Vector2 p) const {
    for (int i = 0; i < int(options.size()); ++i)
        if (OptionScreenRect(i).Contains(p)) return i;
    return -1;
}

void Dropdown::ChooseFromList(int option) {
    // OptionAt gives -1 for a point outside the rows, which closes the list and leaves the value
    // alone.
    if (option >= 0) SetValue(option);
    Hide();
}

void Dropdown::OnPointerClick(const PointerEventData&) {
    if (respondsToPointer()) Show();
}

void Dropdown::Reflect(Fields& f) {
    Selectable::Reflect(f);
    f("options", options);
    f("value", value_);
    // Options are reflected before the value, so this clamp uses the new list's size: index 5 with
    // three options becomes 2.
    value_ = options.empty() ? 0 : std::clamp(value_, 0, int(options.size()) - 1);
    f("captionText", captionText);
    f("itemHeight", itemHeight);
    f("onValueChanged", onValueChanged);
    f.Handler("SetValue", &Dropdown::SetValue);
    f.Handler("Show", &Dropdown::Show);
    f.Handler("Hide", &Dropdown::Hide);
}

} // namespace th
