/*
 * Handles an empty tank: FuelLost clears the earlier screens, then passes control to a GameManager
 * operation that opens the fitting one. Until the run closes, Update keeps the visible earnings
 * labels here and on the manager in step with the run.
 */
#include "flow/lost_fuel_screen.h"

#include "flow/game_manager.h"
#include "gameplay/wall/progress.h"
#include "kernel/localization/localization.h"
#include "kernel/object_helpers.h"
#include "kernel/remote_config.h"
#include "kernel/run_phases.h"
#include "monetisation/ads_util.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/text.h"
#include "platform/sdk/publishing_sdk.h"

namespace dh {
namespace {

void ResetAndHide(const Ref<GameObject>& screen) {
  GameObject* o = screen.Get();
  if (!o) return;
  // Rebinding returns the animator to its starting state, so the screen's animation begins afresh
  // the next time it is shown.
  if (auto* animator = o->GetComponent<Animator>()) animator->Rebind();
  o->SetActive(false);
}

}  // namespace

void LostFuelScreen::Update() {
  GameManager* manager = GameManager::Instance();
  // Once the run is closed its earnings are reset: the last amount stays shown.
  if (!manager || manager->gameState != GameManager::GameState::GameStart) return;
  // Hidden labels are skipped, and a label is written only when its text differs, not on every
  // frame.
  const std::string earned = GameManager::EarnedText(manager->RunEarnings());
  for (Text* label : {_earned.Get(), manager->_earned.Get()})
    if (label && label->GetGameObject()->ActiveInHierarchy() && label->GetText() != earned)
      label->SetText(earned);
}

void LostFuelScreen::FuelLost() {
  ResetAndHide(_baseScreen);
  ResetAndHide(_getMoreMoneyScreen);
  ResetAndHide(_getMoreFuelScreen);
  SetActive(_GetXButton, false);
  if (RemoteConfig::FSSoonerConfig.IsEnabled) RunPhases::Pass(RunPhases::TryShowInterstitial, {});

  GameManager* manager = GameManager::Instance();
  // The bonus-level question is asked only when rewarded video is enabled.
  if (!AdsUtil::isRewardEnable()) {
    if (manager) manager->OilLostNoRV();
  } else if (RunPhases::Ask(RunPhases::BonusLevelOffer)) {
    if (manager) manager->ShowBonusLevelRVScreen();
  } else {
    ShowScreen();
  }
  if (DNQXManager* bridge = DNQXManager::instance.Get())
    bridge->CheckAdReady("dj_mfzs", fillTankButton.Get(), videoImage.Get());
}

void LostFuelScreen::ShowScreen() {
  GameManager* manager = GameManager::Instance();
  // Checked again because ShowScreen is public and can be entered without FuelLost.
  if (!AdsUtil::isRewardEnable()) {
    if (manager) manager->OilLostNoRV();
    return;
  }
  if (Text* earned = _earned.Get())
    earned->SetText(GameManager::EarnedText(manager ? manager->RunEarnings() : 0.0f));
  // The triple-earnings button, hidden by FuelLost, is handed to the bridge only below 60 percent:
  // 59 qualifies, 60 does not.
  const int percent = ProgressPercent();
  if (manager) manager->OilLostOilRV();
  if (percent < 60) {
    if (DNQXManager* bridge = DNQXManager::instance.Get())
      bridge->CheckAdReady("double_mfzs", _GetXButton.Get(), videoImage.Get());
    if (Text* caption = _getX.Get()) caption->SetText(Localization::GetTranslation("CashBoost"));
  }
}

int LostFuelScreen::ProgressPercent() {
  Progress* progress = Progress::Instance();
  // Without a Progress object the level counts as 0 percent, which is below the limit in
  // ShowScreen.
  return progress ? progress->Pr() : 0;
}

}  // namespace dh
