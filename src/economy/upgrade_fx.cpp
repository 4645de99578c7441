#include "economy/upgrade_fx.h"

#include "economy/inventory_manager.h"
#include "flow/game_manager.h"
#include "gameplay/sound/gameplay_haptic.h"
#include "platform/engine/game_object.h"

namespace dh {

void UpgradeFX::Start() {
  RefreshFX();
  if (GameManager* manager = GameManager::Instance())
    manager->OnGameStart.Add(this, [this] { DeactivateFX(); });
  if (InventoryManager* inventory = InventoryManager::Instance())
    inventory->OnItemPurchased.Add(this, [this] { RefreshFX(); });
}

void UpgradeFX::OnDestroy() {
  if (GameManager* manager = GameManager::Instance()) manager->OnGameStart.Remove(this);
  if (InventoryManager* inventory = InventoryManager::Instance())
    inventory->OnItemPurchased.Remove(this);
}

void UpgradeFX::RefreshFX() {
  InventoryManager* inventory = InventoryManager::Instance();
  const int owned = inventory && upgradeItem ? inventory->GetInventoryCount(*upgradeItem) : 0;
  GameObject* fx = FX.Get();
  if (lastUpgradeLevel >= 0 && lastUpgradeLevel != owned) {
    if (GameManager* manager = GameManager::Instance())
      if (GameplayHaptic* haptic = manager->GameplayHaptic.Get())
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
