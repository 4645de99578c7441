#include "flow/panels/add_money.h"

#include "flow/panels/panel_ads.h"
#include "kernel/wallet.h"
#include "monetisation/dnqx_manager.h"

namespace dh {

void AddMoney::OnEnable() { panel_ads::Opened(); }

void AddMoney::OnClickAdd() {
  DNQXManager* bridge = DNQXManager::instance.Get();
  if (!bridge) return;
  // The reward belongs to this panel: a scene change before the end drops it.
  bridge->OnShowAd(
      kVideoPosition,
      [this] {
        // As the inventory's balance operations: committed at once.
        Wallet::AddMoney(kReward, Flush::Now);
        OnClickClose();
      },
      this);
}

void AddMoney::OnClickClose() {
  GetGameObject()->SetActive(false);
  panel_ads::Closed();
}

}  // namespace dh
