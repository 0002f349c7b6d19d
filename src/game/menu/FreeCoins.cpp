/*
 * Requests a rewarded video and pays from its callback, so the click itself earns nothing.
 */
#include "game/menu/FreeCoins.h"

#include "game/menu/MainPanel.h"
#include "game/menu/UIManager.h"
#include "game/shared/Message_Panel.h"
#include "game/shared/RewardedVideo.h"
#include "game/state/Progress.h"

namespace th {
namespace {
constexpr int kMenuReward = 100;
} // namespace

void ShowFreeCoinsVideo(Behaviour& requester) {
    ShowRewardedVideo(requester,
                      UIManager::manager ? UIManager::manager->message_Panel : Ref<Message_Panel>{}, [] {
                          Progress::AddCoins(kMenuReward);
                          // The coins are added first, so the bar shows the new balance; the bar
                          // is looked up only when the callback runs.
                          if (MainPanel* bar = UIManager::TopBar()) bar->ShowCoins();
                      });
}

} // namespace th
