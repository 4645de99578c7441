/*
 * Sizes the tank model from the wallet's item count, once at start and then by a tween on each
 * permanent upgrade event, and gives the game controller this scene's gauge the first time the
 * switcher is enabled.
 */
#include "gameplay/fuel/oil_visuals.h"

#include <algorithm>

#include "gameplay/fuel/oil.h"
#include "kernel/game_controller.h"
#include "kernel/message_center.h"
#include "kernel/remote_config.h"
#include "kernel/wallet.h"
#include "platform/engine/tween.h"

namespace dh {

void Oil3DVisual::Start() {
  GameObject* model = Visuals.Get();
  if (!model) return;
  if (GameObject* parent = model->Parent()) parent->SetActive(RemoteConfig::ShopConfig.UpgradeShop);
  // The permanent-upgrade buy buttons announce their purchases there.
  if (MessageCenter* center = MessageCenter::Instance())
    _permanentUpgrade = center->OnPermanentUpgrade.Connect([this] { Upgrade(); });
  model->GetTransform()->SetLocalScale(TargetScale());
}

glm::vec3 Oil3DVisual::TargetScale() const {
  const int owned = upgradeItem ? Wallet::ItemCount(*upgradeItem) : 0;
  const int max = upgradeItem ? upgradeItem->Max : 0;
  // Owning 5 units of a maximum of 20 gives 0.25, and owning more than the maximum stays at 1.
  // Without a positive maximum there is no division, and a single owned unit already means full
  // size.
  const float share =
      max > 0 ? std::clamp(static_cast<float>(owned) / static_cast<float>(max), 0.0f, 1.0f)
              : (owned > 0 ? 1.0f : 0.0f);
  return MinSize + (MaxSize - MinSize) * share;
}

void Oil3DVisual::Upgrade() {
  if (GameObject* model = Visuals.Get())
    Tween::Scale(model->GetTransform(), TargetScale(), 0.5f).SetLink(this);
}

void OilUISwitcher::OnEnable() {
  if (_applied) return;
  _applied = true;
  if (GameController* controller = GameController::Current())
    controller->currentOilUI = customOil.Get();
}

}  // namespace dh
