#include "flow/panels/side_panels.h"

#include "flow/panels/weapon_try.h"
#include "kernel/run_phases.h"
#include "monetisation/dnqx_manager.h"

namespace dh {

void SidePanels::Awake() {
  if (DNQXManager* bridge = DNQXManager::instance.Get()) bridge->m_exitPanel = exitPanel;
  _skinTrial = RunPhases::SkinTrialOffer.Connect([this] {
    if (WeaponTry* offer = weaponTry.Get()) offer->Show();
  });
}

}  // namespace dh
