/*
 * Shows the start-boost button from a polling routine begun on enable, and turns a completed
 * rewarded video into a run start with the boost flag set.
 */
#include "flow/menu_view.h"

#include "flow/game_manager.h"
#include "kernel/object_helpers.h"
#include "kernel/remote_config.h"
#include "monetisation/ads_util.h"
#include "platform/sdk/publishing_sdk.h"

namespace dh {
namespace {

constexpr float kAvailabilityPeriod = 0.5f;
constexpr const char* kBoostPlacement = "Boost_game_Multiplier";

}  // namespace

void MenuView::OnEnable() {
  // Hidden first, so the button stays off when the switch is off and during the first 0.5 s wait.
  SetActive(BoostRV, false);
  if (RemoteConfig::ABTestConfig.RVStartBoost) StartCoroutine(FollowVideoAvailability());
}

Routine MenuView::FollowVideoAvailability() {
  while (true) {
    co_await Wait(kAvailabilityPeriod);
    SetActive(BoostRV, AdsUtil::isRewardEnable());
  }
}

void MenuView::OnClick_BoostGame() {
  PublishingSdk* sdk = PublishingSdk::Get();
  if (!sdk) return;
  sdk->ShowRewardedVideo(
      [](bool rewarded) {
        if (!rewarded) return;
        if (GameManager* manager = GameManager::Instance()) {
          // Set before StartGame, so the run already finds the flag when it begins.
          manager->BoostLevel = true;
          manager->StartGame();
        }
      },
      kBoostPlacement, this);
}

}  // namespace dh
