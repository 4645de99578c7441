/*
 * Sizes a 3D model by how much of an upgrade item is owned and, separately, hands a custom oil UI
 * to the game manager. Start sets the size at once, while Upgrade tweens to the newly computed
 * one.
 */
#include "economy/oil_visuals.h"

#include <algorithm>

#include "economy/inventory_manager.h"
#include "economy/oil.h"
#include "flow/game_manager.h"
#include "flow/preloader.h"
#include "platform/engine/tween.h"

namespace dh {

void Oil3DVisual::Start() {
  GameObject* model = Visuals.Get();
  if (!model) return;
  if (GameObject* parent = model->Parent()) parent->SetActive(Preloader::ShopConfig.UpgradeShop);
  // The permanent-upgrade buy buttons announce purchases through
  // MessageCenter.OnPermanentUpgrade; Upgrade() subscribes there once it exists.
  model->GetTransform()->SetLocalScale(TargetScale());
}

// Owning 3 of 12 gives a share of 0.25, a quarter of the way from MinSize to MaxSize. A Max of 0
// skips the division.
glm::vec3 Oil3DVisual::TargetScale() const {
  InventoryManager* inventory = InventoryManager::Instance();
  const int owned = inventory && upgradeItem ? inventory->GetInventoryCount(*upgradeItem) : 0;
  const int max = upgradeItem ? upgradeItem->Max : 0;
  const float share =
      max > 0 ? std::clamp(static_cast<float>(owned) / static_cast<float>(max), 0.0f, 1.0f)
              : (owned > 0 ? 1.0f : 0.0f);
  return MinSize + (MaxSize - MinSize) * share;
}

void Oil3DVisual::Upgrade() {
  if (GameObject* model = Visuals.Get())
    Tween::Scale(model->GetTransform(), TargetScale(), 0.5f).SetLink(this);
}

// Only the first enable has an effect.
void OilUISwitcher::OnEnable() {
  if (_applied) return;
  _applied = true;
  if (GameManager* manager = GameManager::Instance()) manager->currentOilUI = customOil.Get();
}

}  // namespace dh
