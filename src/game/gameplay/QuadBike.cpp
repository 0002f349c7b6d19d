#include "game/gameplay/QuadBike.h"

#include "engine/core/GameObject.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/gameplay/GameManager.h"

namespace th {

// The finish asks the mission controller, not a flag of the bike's own: a mission resumed after
// a failure must still be completable.
void QuadBike::OnTriggerEnter(Collider& other) {
    if (!other.gameObject().CompareTag("Finish_Point")) return;
    if (GameManager::Manager && !GameManager::Manager->isGameOver) GameManager::Manager->GameOver(true, nullptr);
}

void QuadBike::OnCollisionEnter(const Collision& collision) { Log::Info(ToText(collision.relativeSpeed())); }

} // namespace th
