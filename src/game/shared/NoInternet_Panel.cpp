/*
 * Plays the notice's "Open" and "Close" animations and keeps isOpen in step, even without an
 * Animation.
 */
#include "game/shared/NoInternet_Panel.h"

#include "engine/core/GameObject.h"

namespace th {

void NoInternet_Panel::Start() { anim = gameObject().GetComponent<Animation>(); }

void NoInternet_Panel::ShowPanel() {
    isOpen = true;
    if (anim) anim->Play("Open");
}

void NoInternet_Panel::OffPanel() {
    isOpen = false;
    if (anim) anim->Play("Close");
}

} // namespace th
