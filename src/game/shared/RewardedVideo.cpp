/*
 * Packs a button's reward and message box into a request for the services hub; without a hub it
 * only logs.
 */
#include "game/shared/RewardedVideo.h"

#include "engine/core/Log.h"
#include "game/services/GoogleMobileAdsDemoScript.h"
#include "game/shared/Message_Panel.h"

namespace th {

void ShowRewardedVideo(Behaviour& requester, const Ref<Message_Panel>& messages,
                       std::function<void()> grant) {
    if (!GoogleMobileAdsDemoScript::Instance) {
        Log::Warning("No services hub in this run; a rewarded video cannot be shown");
        return;
    }
    // The callback holds its own copy of the messages Ref and tests it when it runs.
    GoogleMobileAdsDemoScript::Instance->Show_R(
        {&requester, std::move(grant), [messages](const std::string& text) {
             if (messages) messages->ShowPanel(text);
         }});
}

} // namespace th
