/*
 * Checks each frame whether the object is both unseen and farther from the player than the limit,
 * and if so schedules its removal and lowers the traffic count.
 */
#include "game/gameplay/DestroyGameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/gameplay/AIContoller.h"

namespace th {

void DestroyGameObject::Update() {
    if (!AIContoller::manager || !AIContoller::manager->player || isDestroy) return;
    distance = Vector3::Distance(transform().position(), AIContoller::manager->player->position());
    if (!myBody) {
        // Without a renderer there is no telling whether it is in sight: keep it.
        if (!warned_) Log::Warning(gameObject().name() + " has no renderer to test; DestroyGameObject keeps it");
        warned_ = true;
        return;
    }
    if (myBody->isVisible()) return;
    if (distance > clearDistance) {
        // The object lives on for another 0.1 s; this flag makes Update return at once in that
        // time, so the vehicle is not subtracted twice.
        isDestroy = true;
        Destroy(myRoot.Get(), 0.1f);
        if (vehicle) --AIContoller::manager->currentVehicles;
    }
}

void DestroyGameObject::Reflect(Fields& f) {
    f("clearDistance", clearDistance);
    f("myBody", myBody);
    f("vehicle", vehicle);
}

} // namespace th
