/*
 * Restarts or hides the overlay panel and, in ShowQX, handles a pending skin unlock before asking
 * the bridge for ads.
 */
#include "flow/loading_screen.h"

#include "flow/game_manager.h"
#include "monetisation/dnqx_manager.h"
#include "platform/engine/game_object.h"

namespace dh {

void LoadingScreen::Show() {
  GameObject* overlay = panel.Get();
  if (!overlay) return;
  overlay->SetActive(false);
  overlay->SetActive(true);
}

void LoadingScreen::Hide() {
  if (GameObject* overlay = panel.Get()) overlay->SetActive(false);
}

void LoadingScreen::ShowQX() {
  GameManager* manager = GameManager::Instance();
  if (!manager) return;
  // Runs before the panel is read, so that an unlock panel it opens holds back OnShowQx below. The
  // banner is requested in either case.
  manager->TryShowSkinUnlock();
  const GameObject* unlock = manager->unLockPanel.Get();
  const bool unlockShown = unlock && unlock->ActiveInHierarchy();
  DNQXManager* bridge = DNQXManager::instance.Get();
  if (!bridge) return;
  if (!unlockShown && manager->gameState == GameManager::GameState::GameMain) bridge->OnShowQx();
  bridge->ShowAdBanner();
}

}  // namespace dh
