/*
 * Reports a failed mission to the game manager when cargo hits forbidden ground, unless the
 * mission is already over.
 */
#include "game/gameplay/ItemCollision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"
#include "game/gameplay/GameManager.h"

namespace th {

void ItemCollision::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Finish")) return;
    if (!GameManager::Manager || GameManager::Manager->isGameOver) return;
    // Detached first, so the item no longer follows its parent when GameOver receives its
    // transform.
    transform().SetParent(nullptr);
    GameManager::Manager->GameOver(false, &transform());
}

} // namespace th
