/*
 * Connects panels and ads to events raised elsewhere: Awake subscribes to the skin trial and to
 * the red-envelope windows' show and hide events, and Start gives the bridge its exit panel.
 */
#include "flow/panels/side_panels.h"

#include "flow/game_manager.h"
#include "flow/panels/weapon_try.h"
#include "kernel/object_helpers.h"
#include "kernel/run_phases.h"
#include "monetisation/dnqx_manager.h"
#include "monetisation/hongbao/hongbao_uis.h"

namespace dh {

// In Start: a game scene opened on its own makes the bridge after "Manager".
void SidePanels::Start() {
  if (DNQXManager* bridge = DNQXManager::instance.Get()) bridge->m_exitPanel = exitPanel;
}

void SidePanels::Awake() {
  _skinTrial = RunPhases::SkinTrialOffer.Connect([this] {
    if (WeaponTry* offer = weaponTry.Get()) offer->Show();
  });
  _redEnvelopeShown = HongbaoUIs::onHongbaoUIShow.Connect([] {
    if (DNQXManager* bridge = DNQXManager::instance.Get()) bridge->OnHideQx();
  });
  // The settings panel also hides the native ad while it shows, so the ad returns only when that
  // panel is hidden and the menu is idle.
  _redEnvelopeHidden = HongbaoUIs::onHongbaoUIHide.Connect([] {
    DNQXManager* bridge = DNQXManager::instance.Get();
    const GameManager* manager = GameManager::Instance();
    if (bridge && manager && manager->IsMenuIdle() && !IsActiveSelf(manager->_setting))
      bridge->OnShowQx();
  });
}

}  // namespace dh
