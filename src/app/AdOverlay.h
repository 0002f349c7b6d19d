#pragma once
// The full-screen overlay of the rewarded-video stand-in (packages/ads): drawn over every
// canvas while a video "plays", with its countdown and, once the video has ended, a close
// button that a press and release over it operates (RewardedVideoSdk::PressClose), as do Escape,
// Enter and the pad's B and A. While it shows, it covers the widgets (UiSystem::SetCover): a
// press on it never reaches the menu underneath. main() adds it to the engine after the
// widgets' system, so it reads the frame's pointer events and keys that UiSystem has just taken
// in. Only in runs that draw; headless tests press close from code.

#include "engine/core/Engine.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiSystem.h"

namespace th {

class AdOverlay final : public EngineSystem {
public:
    explicit AdOverlay(UiSystem& ui);
    ~AdOverlay() override;
    AdOverlay(const AdOverlay&) = delete;
    AdOverlay& operator=(const AdOverlay&) = delete;

    // Screen pixels, y up: the close button in the top-right corner.
    static Rect CloseButtonRect(Vector2 screenSize);

    void Input() override;

private:
    UiSystem& ui_;
    bool pressed_ = false;
};

} // namespace th
