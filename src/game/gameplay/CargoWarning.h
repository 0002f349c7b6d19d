#pragma once
// The HUD's warning that the load is sliding on the trailer's bed ("Cargo sliding!"), so the
// player can ease off before it goes over the side: shown once an item of the mission's cargo
// has moved across the bed faster than slideSpeed for slideSeconds in a row, and for
// holdSeconds after it stops. Motion along the bed's up axis (bumps, the load settling) does not
// count. Hidden while the mission is over. It shows by switching `banner` on and off, so the
// scene places the banner switched off.

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace th {

class CargoWarning : public Behaviour {
public:
    Ref<GameObject> banner;
    float slideSpeed = 0.3f; // m/s across the bed
    float slideSeconds = 0.1f;
    float holdSeconds = 1.2f;

    bool showing() const { return showing_; }

    void FixedUpdate() override;
    void Reflect(Fields& f) override;

private:
    // The fastest speed across the bed of any item of the mission's cargo now, m/s.
    static float FastestSlip();
    void Show(bool show);

    float sliding_ = 0; // seconds in a row an item has slid
    float hold_ = 0;    // seconds the warning stays after the slide
    bool showing_ = false;
};

} // namespace th
