/*
 * Shows the rate prompt and handles its two buttons, which both close it. Only RateUsClick records
 * the player as having rated; CloseClick leaves that state untouched.
 */
#include "game/shared/RateUs_Panel.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/services/GoogleMobileAdsDemoScript.h"
#include "game/shared/ClickSound.h"
#include "game/state/Progress.h"

namespace th {

void RateUs_Panel::ShowPanel() {
    isOpen = true;
    if (anim) anim->Play("Open");
}

void RateUs_Panel::OffPanel() {
    isOpen = false;
    if (anim) anim->Play("Close");
}

void RateUs_Panel::CloseClick() {
    OffPanel();
    PlayClickSound();
}

void RateUs_Panel::RateUsClick() {
    if (GoogleMobileAdsDemoScript::Instance) GoogleMobileAdsDemoScript::Instance->RateUs();
    else Log::Warning("No services hub in this run; the store page cannot be opened");
    // Kept outside the hub check, so a run without a hub records the rating too.
    Progress::SetRated();
    OffPanel();
}

void RateUs_Panel::Reflect(Fields& f) {
    f("anim", anim);
    f.Handler("CloseClick", &RateUs_Panel::CloseClick);
    f.Handler("RateUsClick", &RateUs_Panel::RateUsClick);
}

} // namespace th
