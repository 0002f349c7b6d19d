#pragma once
// Quitting from the menu on a desktop: the main menu's Quit button (hidden on a phone, where the
// system closes apps) asks first in this panel, and Yes ends the game.

#include "engine/anim/Animation.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace th {

class Quit_Panel : public Behaviour {
public:
    Ref<Animation> anim;    // its own, taken at start
    Ref<GameObject> quitBt; // the main menu's Quit button
    bool isOpen = false;

    // Shows quitBt only on a desktop.
    void Awake() override;
    void Start() override;
    void ShowPanel();
    void OffPanel();

    // The main menu's Quit button: opens this panel.
    void QuitClick();
    // Ends the game (exit code 0) at the end of this frame.
    void YesClick();
    void NoClick();

    void Reflect(Fields& f) override;
};

} // namespace th
