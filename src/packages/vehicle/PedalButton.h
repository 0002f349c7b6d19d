#pragma once
// An on-screen pedal or arrow button that is held rather than clicked. Put it on a UI object
// with a UiRect and a raycast-target graphic (an Image), and no Button: the first pointer
// handler on an object takes its presses. While any pointer holds it, it asks the vehicle for
// its `pedal`: Gas full throttle, Brake full brake (reverse from a standstill), Left and Right
// full steering, Handbrake the handbrake. A finger that slides off keeps holding it until it
// lifts; hiding or disabling the button lets go.
//
// JSON: {"type": "PedalButton", "pedal": 0} with pedal 0 Gas, 1 Brake, 2 Left, 3 Right,
// 4 Handbrake.
//
// isPressed() also reads true while the matching key is held (Gas: up/W, Brake: down/S, Left:
// left/A, Right: right/D, Handbrake: space), so a pedal's look follows the keyboard too; only
// pointers make the button itself drive (KeyboardInput drives for the keys).

#include "engine/ui/PointerHandler.h"
#include "packages/vehicle/VehicleInput.h"

#include <vector>

namespace th::vehicle {

enum class Pedal { Gas, Brake, Left, Right, Handbrake };

class PedalButton : public VehicleInput, public PointerHandler {
public:
    Pedal pedal = Pedal::Gas;

    bool isPressed() const;
    bool heldByPointer() const { return !pointers_.empty(); }

    bool takesPress() const override { return true; }
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

    void Read(VehicleControls& controls) const override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    std::vector<int> pointers_; // ids of the pointers holding it
};

} // namespace th::vehicle
