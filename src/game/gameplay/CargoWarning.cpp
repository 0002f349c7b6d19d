/*
 * Each fixed step measures how fast the quickest cargo item moves over the trailer and feeds that
 * into two timers that decide whether the banner is on. The first adds up unbroken sliding and
 * falls to zero on one slow step. The second is refilled while the first is past its threshold and
 * drains afterwards.
 */
#include "game/gameplay/CargoWarning.h"

#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/gameplay/GameManager.h"
#include "packages/vehicle/Trailer.h"

#include <algorithm>

namespace th {

float CargoWarning::FastestSlip() {
    GameManager* game = GameManager::Manager.Get();
    if (!game || !game->player || !game->trollyItems) return 0;
    vehicle::Trailer* trailer = game->player->attachedTrailer();
    Rigidbody* bed = trailer ? trailer->rigidbody() : nullptr;
    if (!bed) return 0;
    Vector3 up = trailer->transform().up();
    float fastest = 0;
    for (Rigidbody* item : game->trollyItems->GetComponentsInChildren<Rigidbody>()) {
        // Taking the bed's velocity at the item's own centre keeps a turning trailer from counting
        // as slip.
        Vector3 slip = item->velocity() - bed->GetPointVelocity(item->worldCenterOfMass());
        fastest = std::max(fastest, (slip - up * Vector3::Dot(slip, up)).Length());
    }
    return fastest;
}

void CargoWarning::FixedUpdate() {
    float dt = Time::FixedDeltaTime();
    // At 0.02 s a step and the default 0.1 s, about five sliding steps in a row raise the warning.
    sliding_ = FastestSlip() > slideSpeed ? sliding_ + dt : 0;
    if (sliding_ >= slideSeconds)
        hold_ = holdSeconds;
    else
        hold_ = std::max(0.0f, hold_ - dt);
    bool over = !GameManager::Manager || GameManager::Manager->isGameOver;
    Show(hold_ > 0 && !over);
}

void CargoWarning::Show(bool show) {
    showing_ = show;
    if (banner && banner->activeSelf() != show) banner->SetActive(show);
}

void CargoWarning::Reflect(Fields& f) {
    f("banner", banner);
    f("slideSpeed", slideSpeed);
    f("slideSeconds", slideSeconds);
    f("holdSeconds", holdSeconds);
}

} // namespace th
