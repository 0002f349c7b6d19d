#include "game/flow/LoadingScreen.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "game/flow/LoadingTextAnim.h"

namespace th {

void LoadingScreen::Start() {
    BeforeLoading();
    StartRoutine(LoadRoutine());
}

Routine LoadingScreen::LoadRoutine() {
    // Entered from a paused mission or a video the time scale may be 0; waits need it at 1.
    Time::SetTimeScale(1);
    StartRoutine(LoadingTextAnim(this, loadingText));
    co_await WaitForSeconds{timeToLoadScene};
    SceneManager::LoadSceneAsync(NextScene());
}

void LoadingScreen::Reflect(Fields& f) {
    f("timeToLoadScene", timeToLoadScene);
    f("loadingText", loadingText);
}

} // namespace th
