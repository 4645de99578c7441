/*
 * Runs the add-fuel panel. Opening it hides the close button and schedules two delayed calls,
 * first the interstitial and then the close button. The add button raises the current tank's fuel
 * and hides the panel, even when no tank is found.
 */
#include "flow/panels/add_oil_panel.h"

#include "flow/game_manager.h"
#include "gameplay/fuel/oil.h"
#include "kernel/delay_timer_manager.h"
#include "kernel/object_helpers.h"
#include "kernel/player_keys.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/ui.h"

namespace dh {

void AddOilPanel::OnEnable() {
  SetActive(buttonClose, false);
  if (Button* add = buttonAdd.Get()) add->GetGameObject()->SetActive(true);
  DelayTimerManager::Schedule(
      this, kInterstitialDelay, [] { ShowInterstitial(); }, true);
  // Copied so that the callback carries the button's reference itself and does not reach through
  // the panel.
  Ref<GameObject> close = buttonClose;
  DelayTimerManager::Schedule(
      this, kCloseDelay, [close] { SetActive(close, true); }, true);
}

void AddOilPanel::ShowInterstitial() {
  if (DNQXManager* bridge = DNQXManager::instance.Get())
    bridge->OnShowAdPlaque(kInterstitial, keys::kLevel.Get());
}

void AddOilPanel::OnClickAdd() {
  const GameManager* manager = GameManager::Instance();
  // For example, 40 left becomes 42, while an empty tank stays at 0.
  if (Oil* oil = manager ? manager->currentOilUI.Get() : nullptr)
    oil->CurrentOilValue += oil->CurrentOilValue * kFuelShare;
  GetGameObject()->SetActive(false);
}

void AddOilPanel::ShowBtn() {
  if (Button* add = buttonAdd.Get()) add->GetGameObject()->SetActive(true);
  ShowInterstitial();
}

}  // namespace dh
