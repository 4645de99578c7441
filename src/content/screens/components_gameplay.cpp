// The digging gameplay's components a screen file may add, with the methods
// its buttons call.

#include "content/screens/component_registry.h"
#include "gameplay/bonus/bonus_level_manager.h"
#include "gameplay/boosters/excavator_booster_controller.h"
#include "gameplay/boosters/missile_launcher.h"
#include "gameplay/wall/progress.h"
#include "platform/engine/text.h"
#include "platform/engine/ui.h"

namespace dh::screens {

void RegisterGameplayComponents(ComponentRegistry& registry) {
  registry.Add<Progress>("Progress");
  registry.Add<ExcavatorBoosterController>("ExcavatorBoosterController")
      .Method("OnClick", &ExcavatorBoosterController::OnClick);
  registry.Add<BonusLevelManager>("BonusLevelManager")
      .Method("OnRVClicked", &BonusLevelManager::OnRVClicked);
}

}  // namespace dh::screens
