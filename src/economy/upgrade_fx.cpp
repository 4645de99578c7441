/*
 * Compares the owned count of one upgrade item with the count at the last refresh and restarts the
 * effect, with a small haptic, when they differ.
 */
#include "economy/upgrade_fx.h"

#include "gameplay/sound/gameplay_haptic.h"
#include "kernel/game_controller.h"
#include "kernel/wallet.h"
#include "platform/engine/game_object.h"

namespace dh {

void UpgradeFX::Start() {
  RefreshFX();
  if (GameController* controller = GameController::Current())
    _gameStart = controller->OnGameStart.Connect([this] { DeactivateFX(); });
  _purchase = Wallet::OnItemPurchased.Connect([this] { RefreshFX(); });
}

void UpgradeFX::RefreshFX() {
  const int owned = upgradeItem ? Wallet::ItemCount(*upgradeItem) : 0;
  GameObject* fx = FX.Get();
  // The first refresh only records the count. With 2 owned, Start stores 2; buying one makes 3 and
  // plays the effect; a later purchase of another item finds 3 again and hides it.
  if (lastUpgradeLevel >= 0 && lastUpgradeLevel != owned) {
    if (const GameController* controller = GameController::Current())
      if (GameplayHaptic* haptic = controller->GameplayHaptic.Get())
        haptic->PlayHaptic(HapticType::Small);
    if (fx) {
      fx->SetActive(false);  // hiding first restarts the effect
      fx->SetActive(true);
    }
  } else if (fx) {
    fx->SetActive(false);
  }
  lastUpgradeLevel = owned;
}

void UpgradeFX::DeactivateFX() {
  if (GameObject* fx = FX.Get()) fx->SetActive(false);
}

}  // namespace dh
