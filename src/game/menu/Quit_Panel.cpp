/*
 * Puts a question between the Quit button and the end of the game. ShowPanel and OffPanel set
 * isOpen at the call itself, so it does not wait for the animation to finish and changes even when
 * there is none.
 */
#include "game/menu/Quit_Panel.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "game/shared/ClickSound.h"

namespace th {

// Sets the state both ways, so a button hidden in the layout is turned on for a desktop.
void Quit_Panel::Awake() {
    if (quitBt) quitBt->SetActive(IsDesktop());
}

void Quit_Panel::Start() {
    anim = gameObject().GetComponent<Animation>();
}

void Quit_Panel::ShowPanel() {
    isOpen = true;
    if (anim) anim->Play("Open");
}

void Quit_Panel::OffPanel() {
    isOpen = false;
    if (anim) anim->Play("Close");
}

void Quit_Panel::QuitClick() {
    ShowPanel();
    PlayClickSound();
}

void Quit_Panel::YesClick() {
    Log::Info("The player quit the game");
    Engine::Current().Quit(0);
}

void Quit_Panel::NoClick() {
    OffPanel();
    PlayClickSound();
}

void Quit_Panel::Reflect(Fields& f) {
    f("quitBt", quitBt);
    f.Handler("QuitClick", &Quit_Panel::QuitClick);
    f.Handler("YesClick", &Quit_Panel::YesClick);
    f.Handler("NoClick", &Quit_Panel::NoClick);
}

} // namespace th
