/*
 * Swaps two channel ads through the bridge around a panel's showing, and does nothing without a
 * bridge.
 */
#include "flow/panels/panel_ads.h"

#include "flow/game_manager.h"
#include "kernel/object_helpers.h"
#include "monetisation/dnqx_manager.h"

namespace dh::panel_ads {

void Opened() {
  if (DNQXManager* bridge = DNQXManager::instance.Get()) {
    bridge->OnHideQx();
    bridge->OnShowMSG(kMessageAd);
  }
}

void Closed(bool settingsClosedToo) {
  DNQXManager* bridge = DNQXManager::instance.Get();
  if (!bridge) return;
  // Done before the menu checks, so the message ad goes even when the native ad must stay hidden.
  bridge->OnHideMSG(kMessageAd);
  const GameManager* manager = GameManager::Instance();
  if (!manager || !manager->IsMenuIdle()) return;
  if (settingsClosedToo && IsActiveSelf(manager->_setting)) return;
  bridge->OnShowQx();
}

}  // namespace dh::panel_ads
