/*
 * Opens and closes a message box by playing its "Open" and "Close" animations, with isOpen kept in
 * step.
 */
#include "game/shared/Message_Panel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "game/shared/ClickSound.h"

namespace th {

// While anim is empty, ShowPanel and OffPanel still update the flag, and ShowPanel the text.
void Message_Panel::Start() { anim = gameObject().GetComponent<Animation>(); }

void Message_Panel::ShowPanel(const std::string& msg) {
    isOpen = true;
    if (anim) anim->Play("Open");
    if (msgText) msgText->text = msg;
}

void Message_Panel::OffPanel() {
    isOpen = false;
    if (anim) anim->Play("Close");
}

void Message_Panel::CloseClick() {
    OffPanel();
    PlayClickSound();
}

void Message_Panel::Reflect(Fields& f) {
    f("msgText", msgText);
    f.Handler("CloseClick", &Message_Panel::CloseClick);
}

} // namespace th
