/*
 * Moves a squash amount down while the pedal is held and back up after release, setting the
 * vertical scale from it.
 */
#include "game/gameplay/ScaleView.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace th {

void ScaleView::Start() {
    input = 0.5f;
    scaleY_ = 0.5f;
    ui_ = gameObject().GetComponent<vehicle::PedalButton>();
}

void ScaleView::Update() {
    bool held = ui_ && ui_->isPressed();
    // At the default rate a full press takes 0.06 s: input goes from 0.5 to 0.2 and the scale from
    // 1 to 0.7.
    if (held && input > 0.2f) {
        input -= Time::DeltaTime() * sensitivity;
        transform().SetLocalScale({1, scaleY_ + input, 1});
    } else if (!held && input < 0.49f) {
        // 0.49, not 0.5: an untouched pedal keeps the scale the scene gave it.
        input += Time::DeltaTime() * gravity;
        transform().SetLocalScale({1, scaleY_ + input, 1});
    }
    // Bounds the value the next frame starts from, whatever the length of this one.
    input = std::clamp(input, 0.2f, 0.5f);
}

void ScaleView::Reflect(Fields& f) {
    f("sensitivity", sensitivity);
    f("gravity", gravity);
}

} // namespace th
