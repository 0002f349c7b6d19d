/*
 * Shows the promoted game's poster as a pop-up. Images reach ShowPanel by two routes, both set up
 * in Start: a callback given to the hub's promotion, and a pick-up of an image that arrived
 * earlier. Without a hub neither is set up.
 */
#include "game/menu/MarketingPanel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/UrlOpener.h"
#include "game/services/GoogleMobileAdsDemoScript.h"
#include "game/shared/ClickSound.h"

namespace th {

void MarketingPanel::Start() {
    // Has to come first, since the early poster below may play "Open" within this same call.
    anim = gameObject().GetComponent<Animation>();
    if (!GoogleMobileAdsDemoScript::Instance) return;
    GoogleMobileAdsDemoScript& hub = *GoogleMobileAdsDemoScript::Instance;
    // The lambda holds a bare pointer to this panel, so it must not run after the panel is
    // destroyed.
    hub.promotion.ShowPopUpWith(this, [this](const Texture& poster) { ShowPanel(poster); });
    if (Texture early = hub.TakeEarlyPopUp()) ShowPanel(early);
}

void MarketingPanel::ShowPanel(const Texture& texture) {
    if (anim) anim->Play("Open");
    if (rawImage) rawImage->texture = texture;
}

void MarketingPanel::OffPanel() {
    if (anim) anim->Play("Close");
}

void MarketingPanel::PosterClick() {
    if (GoogleMobileAdsDemoScript::Instance) UrlOpener::Open(GoogleMobileAdsDemoScript::Instance->applinkURL);
    else Log::Warning("No services hub in this run; the promoted game's page cannot be opened");
    OffPanel();
}

void MarketingPanel::BackClick() {
    OffPanel();
    PlayClickSound();
}

void MarketingPanel::Reflect(Fields& f) {
    f("rawImage", rawImage);
    f.Handler("PosterClick", &MarketingPanel::PosterClick);
    f.Handler("BackClick", &MarketingPanel::BackClick);
}

} // namespace th
